package com.ovrin.quorvane.services;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * Loads the real letters library in a JVM and calls its JNI entry. Settings are read when
 * the library loads, so each scenario is one JVM run in its own working folder that
 * writes its settings file before the library is first touched.
 * Arguments: scenario, template folder (the sample templates and letter data).
 */
public class QVLettersNativeCheck {

    private static final char FS = 0x1C, GS = 0x1D, RS = 0x1E, US = 0x1F, ENQ = 0x05, CAN = 0x18;

    private static String letter(String... kv) {
        StringBuilder b = new StringBuilder().append(FS);
        for (int i = 0; i < kv.length; i += 2) {
            if (i > 0) b.append(ENQ).append(' ');
            b.append(kv[i]).append(CAN).append(kv[i + 1]);
        }
        return b.append(GS).toString();
    }

    private static String list(String... items) {
        return RS + String.join(ENQ + " ", items) + US;
    }

    private static List<QVReportsNative.Record> records(byte[] r) {
        List<QVReportsNative.Record> out = new ArrayList<>();
        if (r == null || r.length == 0) return out;
        int offset = 1;
        for (int i = 0; i < r[0] - '0'; i++) {
            QVReportsNative.Record rec = QVReportsNative.Record.parse(r, offset);
            if (rec == null) return null;
            out.add(rec);
            offset += rec.size;
        }
        return offset == r.length ? out : null;
    }

    private static boolean isPdf(byte[] doc) {
        return doc.length > 4 && new String(doc, 0, 5, StandardCharsets.ISO_8859_1).equals("%PDF-");
    }

    private static void writeSettings(String body) throws IOException {
        Files.createDirectories(Path.of("dll"));
        Files.writeString(Path.of("dll/QVLetters.INI"), "[QVLetters]\n" + body);
    }

    private static void defaults(String folder) throws Exception {
        Files.deleteIfExists(Path.of("dll/QVLetters.INI"));
        QVLettersNative lib = new QVLettersNative();
        String data = list(letter("QVLTemplateName", "Welcome", "anAppId", "A-1", "FirstName", "Ann", "LastName",
                               "Lee"),
            letter("QVLTemplateName", "Notice", "anAppId", "A-2", "FirstName", "Bo", "LastName", "Chen"),
            letter("QVLTemplateName", "Welcome", "anAppId", "A-3", "FirstName", "Cé", "LastName", "Ñú"));
        byte[] r = lib.dllPrintLetters("Letters", "Batch.XRP", data, folder);
        List<QVReportsNative.Record> recs = records(r);
        Checks.check("two paper sizes give the digit 2", r.length > 0 && r[0] == '2');
        Checks.check("records fill the result exactly", recs != null && recs.size() == 2);
        if (recs != null && recs.size() == 2) {
            Checks.check("LETTER record is named after the file", recs.get(0).fileName.equals("Batch.PDF"));
            Checks.check("LEGAL record name", recs.get(1).fileName.equals("BatchLGL.PDF"));
            Checks.check("both records hold PDFs", isPdf(recs.get(0).document) && isPdf(recs.get(1).document));
            Files.write(Path.of("letters.pdf"), recs.get(0).document);
            Files.write(Path.of("legal.pdf"), recs.get(1).document);
        }

        r = lib.dllPrintLetters("T", "x.PDF", list(letter("QVLTemplateName", "NoSuchOne")), folder);
        Checks.check("missing templates give the lone digit 0", r.length == 1 && r[0] == '0');

        // A data file for the command line is Windows-1252: its quote and euro come through as such.
        Path file = Path.of("cp1252.qvd");
        Files.write(file, new byte[] {'D', (byte) 0x92, 's', ' ', (byte) 0x80, '5'});
        Checks.check("letter data files are read as Windows-1252",
            QVLettersNative.readLetterData(file).equals("D\u2019s \u20ac5"));

        // A NUL in a Java text refuses the call: the folder or file name is never used cut at it.
        r = lib.dllPrintLetters("T", "x.PDF", data, folder + "\u0000x");
        Checks.check("a template folder with a NUL is refused", r != null && r.length == 0);
        r = lib.dllPrintLetters("T", "x.PDF\u0000y", data, folder);
        Checks.check("a file name with a NUL is refused", r != null && r.length == 0);
        // A template name with control bytes stays inside its mini-log entries.
        lib.dllPrintLetters("T", "x.PDF", list(letter("QVLTemplateName", "A\nB\u001bC")), folder);
        String log = Files.readString(Path.of("dll/QVLettersDLL.LOG"), StandardCharsets.ISO_8859_1);
        Checks.check("the mini log shows control bytes escaped, one entry a line",
            log.contains("A\\nB\\x1BC.QLT'\r\n") && log.contains("theTemplateFolderCP refused")
                && Checks.wholeEntries(log));

        r = lib.dllPrintLetters(null, null, null, null);
        Checks.check("null strings read as empty texts", r != null && r.length == 1 && r[0] == '0');

        // Overlapping calls from two threads wait for each other.
        final byte[][] out = new byte[2][];
        Thread[] ts = new Thread[2];
        for (int i = 0; i < 2; i++) {
            final int k = i;
            ts[i] = new Thread(() -> out[k] = lib.dllPrintLetters("T", "t" + k + ".PDF", data, folder));
            ts[i].start();
        }
        for (Thread t : ts) t.join();
        for (int i = 0; i < 2; i++) {
            List<QVReportsNative.Record> rr = records(out[i]);
            Checks.check("thread " + i + " gets whole records", rr != null && rr.size() == 2
                && rr.get(0).fileName.equals("t" + i + ".PDF"));
        }
    }

    private static void pageStream(String folder) throws Exception {
        writeSettings("OutputPDFs=0\n");
        byte[] r = new QVLettersNative().dllPrintLetters(
            "T", "Batch.XRP", list(letter("QVLTemplateName", "Welcome", "FirstName", "Ann")), folder);
        List<QVReportsNative.Record> recs = records(r);
        Checks.check("page stream: one record", recs != null && recs.size() == 1);
        if (recs != null && recs.size() == 1) {
            Checks.check("page stream: name unchanged", recs.get(0).fileName.equals("Batch.XRP"));
            Checks.check("page stream: no PDF", !isPdf(recs.get(0).document) && recs.get(0).document.length > 0);
        }
    }

    private static void individual(String folder) throws Exception {
        writeSettings("MakeIndivPDFs=1\n");
        Path a = Path.of("indiv-a.pdf").toAbsolutePath();
        Path b = Path.of("indiv-b.pdf").toAbsolutePath();
        Files.deleteIfExists(a);
        Files.deleteIfExists(b);
        byte[] r = new QVLettersNative().dllPrintLetters("T", "Batch.PDF",
            list(letter("QVLTemplateName", "Welcome", "FirstName", "Ann", "VEXIL_FILE", a.toString()),
                letter("QVLTemplateName", "Notice", "FirstName", "Bo", "VEXIL_FILE", b.toString())),
            folder);
        Checks.check("individual: buffer records still made", r.length > 0 && r[0] == '2');
        Checks.check("individual: one PDF per letter",
            Files.exists(a) && Files.exists(b) && isPdf(Files.readAllBytes(a)) && isPdf(Files.readAllBytes(b)));
    }

    private static void smallBuffer(String folder) throws Exception {
        writeSettings("BufferSize=100000\nTesting=1\n");
        String[] many = new String[400];
        for (int i = 0; i < many.length; i++)
            many[i] = letter("QVLTemplateName", "Welcome", "anAppId", "A" + i, "FirstName", "N" + i);
        byte[] r = new QVLettersNative().dllPrintLetters("T", "Big.PDF", list(many), folder);
        List<QVReportsNative.Record> recs = records(r);
        Checks.check("small buffer: result stays within the buffer", r.length <= 100000);
        Checks.check("small buffer: what is there parses", recs != null);
        Checks.check("testing: the mini log gets the shell's lines",
            Files.exists(Path.of("dll/QVLettersDLL.LOG"))
                && Files.readString(Path.of("dll/QVLettersDLL.LOG"), StandardCharsets.ISO_8859_1)
                       .contains("Start QVLettersNative_dllPrintLetters"));
    }

    public static void main(String[] args) throws Exception {
        String scenario = args[0];
        String folder = args[1];
        switch (scenario) {
            case "default": defaults(folder); break;
            case "pagestream": pageStream(folder); break;
            case "individual": individual(folder); break;
            case "smallbuffer": smallBuffer(folder); break;
            default: throw new IllegalArgumentException(scenario);
        }
        Checks.finish();
    }
}
