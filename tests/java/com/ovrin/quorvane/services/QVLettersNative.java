package com.ovrin.quorvane.services;

import java.io.IOException;
import java.nio.charset.Charset;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Java side of the letters library: one native method that prints a letters request and
 * returns one count digit followed by one output record per paper size.
 */
public class QVLettersNative {
    static {
        System.loadLibrary("QVLetters");
    }

    public native byte[] dllPrintLetters(
        String theLetterTitleCP, String theLetterFileNameCP, String theLetterDataCP, String theTemplateFolderCP);

    /** A letter data file holds Windows-1252 bytes, as every text of the letters library. */
    static String readLetterData(Path file) throws IOException {
        return new String(Files.readAllBytes(file), Charset.forName("windows-1252"));
    }

    /**
     * Prints a letters request from the command line and writes each record's document
     * under its own name into the current folder:
     * java -Djava.library.path=LIBDIR -cp CLASSES com.ovrin.quorvane.services.QVLettersNative TITLE FILE DATAFILE TEMPLATEFOLDER
     */
    public static void main(String[] args) throws IOException {
        if (args.length < 4) {
            System.err.println("usage: QVLettersNative title fileName letterDataFile templateFolder");
            System.exit(2);
        }
        String data = readLetterData(Path.of(args[2]));
        byte[] result = new QVLettersNative().dllPrintLetters(args[0], args[1], data, args[3]);
        if (result == null || result.length == 0 || result[0] < '0' || result[0] > '2') {
            System.err.println("nothing printed (see dll/QVLettersDLL.LOG)");
            System.exit(1);
        }
        int records = result[0] - '0';
        int offset = 1;
        for (int i = 0; i < records && offset < result.length; i++) {
            QVReportsNative.Record record = QVReportsNative.Record.parse(result, offset);
            if (record == null) {
                System.err.println("damaged record at byte " + offset);
                System.exit(1);
            }
            Path out = Path.of(record.fileName.isEmpty() ? "letters.out" : record.fileName).getFileName();
            Files.write(out, record.document);
            System.out.println(out + ": " + record.document.length + " bytes");
            offset += record.size;
        }
    }
}
