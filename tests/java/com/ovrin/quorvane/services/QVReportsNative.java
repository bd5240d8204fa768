package com.ovrin.quorvane.services;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Java side of the reports library: one native method that prints a report and returns
 * the output record (name length, name, document length, document).
 */
public class QVReportsNative {
    static {
        System.loadLibrary("QVReports");
    }

    public native byte[] dllPrintReport(String reportType, String title, String fileName, String reportData);

    /** One output record split into its fields; null when the bytes hold no whole record. */
    public static final class Record {
        public final String fileName;
        public final byte[] document;
        public final int size;

        private Record(String fileName, byte[] document, int size) {
            this.fileName = fileName;
            this.document = document;
            this.size = size;
        }

        public static Record parse(byte[] bytes, int offset) {
            if (bytes.length - offset < 10) return null;
            int nameLength = digits(bytes, offset, 2);
            int p = offset + 2;
            if (nameLength < 0 || bytes.length - p < nameLength + 8) return null;
            String name = new String(bytes, p, nameLength, StandardCharsets.ISO_8859_1);
            p += nameLength;
            int docLength = digits(bytes, p, 8);
            p += 8;
            if (docLength < 0 || bytes.length - p < docLength) return null;
            byte[] doc = java.util.Arrays.copyOfRange(bytes, p, p + docLength);
            return new Record(name, doc, p + docLength - offset);
        }

        private static int digits(byte[] b, int at, int n) {
            int v = 0;
            for (int i = at; i < at + n; i++) {
                if (b[i] < '0' || b[i] > '9') return -1;
                v = v * 10 + (b[i] - '0');
            }
            return v;
        }
    }

    /**
     * Prints one report from the command line and writes each record's document under its
     * own name in the current folder:
     * java -Djava.library.path=LIBDIR -cp CLASSES com.ovrin.quorvane.services.QVReportsNative TYPE TITLE FILE [DATAFILE]
     */
    /** A data file as UTF-8, or as windows-1252 when it is no valid UTF-8 (older data files). */
    static String readText(Path file) throws IOException {
        try {
            return Files.readString(file, StandardCharsets.UTF_8);
        } catch (java.nio.charset.MalformedInputException e) {
            return new String(Files.readAllBytes(file), java.nio.charset.Charset.forName("windows-1252"));
        }
    }

    public static void main(String[] args) throws IOException {
        if (args.length < 3) {
            System.err.println("usage: QVReportsNative reportType title fileName [reportDataFile]");
            System.exit(2);
        }
        String data = args.length > 3 ? readText(Path.of(args[3])) : "";
        byte[] result = new QVReportsNative().dllPrintReport(args[0], args[1], args[2], data);
        if (result.length == 0) {
            System.err.println("nothing printed (see QVReportsDLL.LOG)");
            System.exit(1);
        }
        for (int offset = 0; offset < result.length; ) {
            Record record = Record.parse(result, offset);
            if (record == null) {
                System.err.println("damaged record at byte " + offset);
                System.exit(1);
            }
            Path out = Path.of(record.fileName.isEmpty() ? "report.out" : record.fileName).getFileName();
            Files.write(out, record.document);
            System.out.println(out + ": " + record.document.length + " bytes");
            offset += record.size;
        }
    }
}
