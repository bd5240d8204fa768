package com.ovrin.quorvane.services;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Loads the real reports library in a JVM and calls its JNI entry. The settings are read
 * when the library loads, so each scenario is one JVM run in its own working folder:
 * the scenario writes its settings files before the library is first touched.
 */
public class QVReportsNativeCheck {

    private static String miniLog() throws IOException {
        Path log = Path.of("QVReportsDLL.LOG");
        return Files.exists(log) ? new String(Files.readAllBytes(log), StandardCharsets.ISO_8859_1) : "";
    }

    /** Runs an outside checker on a file; true when it exits 0. */
    private static boolean toolAccepts(String tool, String option, Path file) throws Exception {
        Process p = new ProcessBuilder(tool, option, file.toString()).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        int rc = p.waitFor();
        if (rc != 0) System.out.println(tool + ": " + out);
        return rc == 0;
    }

    /** Prints a status list (data "null" selects the list without score) and checks its one record. */
    private static byte[] statusRecord(QVReportsNative lib, String wantName, String magic, String tool, String option)
        throws Exception {
        byte[] r = lib.dllPrintReport("PrintNewApps", "Status list", "status.txt", "null");
        QVReportsNative.Record record = QVReportsNative.Record.parse(r, 0);
        Checks.check("the array is exactly one record", record != null && record.size == r.length);
        if (record == null) return r;
        Checks.check("record name " + record.fileName, record.fileName.equals(wantName));
        Checks.check("document starts with " + magic,
            new String(record.document, 0, Math.min(4, record.document.length), StandardCharsets.ISO_8859_1).startsWith(magic));
        Path doc = Path.of("record.doc");
        Files.write(doc, record.document);
        Checks.check(tool + " accepts the document", toolAccepts(tool, option, doc));
        return r;
    }

    private static void clean() throws IOException {
        for (String name : new String[] {"QVReports.INI", "dll/QVReports.INI", "QVReportsDLL.LOG", "dll/SavedReq.TXT",
                 "SavedReq.TXT", "dll/TestingDLLBuf.TXT"})
            Files.deleteIfExists(Path.of(name));
        Files.createDirectories(Path.of("dll"));
    }

    private static void defaults() throws Exception {
        clean();
        QVReportsNative lib = new QVReportsNative();

        // Report types outside the list: an empty result and the two mini-log lines.
        for (String type : new String[] {"PrintTest", "printNewApps", " PrintNewApps", ""}) {
            String before = miniLog();
            byte[] r = lib.dllPrintReport(type, "T", "a.pdf", "<>AppStatusData<>");
            String added = miniLog().substring(before.length());
            Checks.check("unknown type '" + type + "' gives an empty array", r != null && r.length == 0);
            Checks.check("unknown type '" + type + "' is logged",
                added.contains("QVR: * dllPrintReports: Unknown reportType:\r\n")
                    && (type.isEmpty() || added.contains("Exc: " + type + "\r\n")));
        }

        statusRecord(lib, "status.PDF", "%PDF", "qpdf", "--check");

        // A status list without data prints nothing and logs nothing.
        String before = miniLog();
        byte[] r = lib.dllPrintReport("PrintNewApps", "T", "a.pdf", "");
        Checks.check("status list without data gives an empty array", r.length == 0);
        Checks.check("status list without data logs nothing", miniLog().equals(before));

        // Null Java strings read as empty texts.
        r = lib.dllPrintReport(null, null, null, null);
        Checks.check("null strings give an empty array", r != null && r.length == 0);

        // An output name that could leave the work folder is refused.
        before = miniLog();
        r = lib.dllPrintReport("PrintOverride", "T", "../escape.pdf", "");
        Checks.check("a file name with .. gives an empty array", r.length == 0);
        Checks.check("a refused file name is logged", miniLog().substring(before.length()).contains("file name refused"));
        Checks.check("no file is made outside the work folder", !Files.exists(Path.of("../escape.PDF")));

        // No settings file: no dumps.
        Checks.check("no request dump without LogLastReqs", !Files.exists(Path.of("dll/SavedReq.TXT")));
        Checks.check("no buffer dump without Testing", !Files.exists(Path.of("dll/TestingDLLBuf.TXT")));

        // Calls from several threads wait for each other instead of sharing the buffer.
        AtomicInteger bad = new AtomicInteger();
        Thread[] threads = new Thread[8];
        for (int t = 0; t < threads.length; t++) {
            final int id = t;
            threads[t] = new Thread(() -> {
                for (int i = 0; i < 25; i++) {
                    byte[] x = lib.dllPrintReport(i % 2 == 0 ? "PrintTest" : "PrintLoansDenied", "T" + id,
                        "f" + id + ".pdf", "");
                    if (x == null || x.length != 0) bad.incrementAndGet();
                }
            });
            threads[t].start();
        }
        for (Thread t : threads) t.join();
        Checks.check("concurrent calls all answer", bad.get() == 0);

        // A report type with a NUL and a line end: one entry, its bytes escaped.
        before = miniLog();
        lib.dllPrintReport("PrintNo\u0000x\ny", "T", "a.pdf", "");
        String added = miniLog().substring(before.length());
        Checks.check("an unknown type is logged escaped: " + added,
            added.contains("Exc: PrintNo\\x00x\\ny\r\n") && Checks.wholeEntries(miniLog()));
    }

    private static void testing() throws Exception {
        clean();
        Files.writeString(Path.of("dll/QVReports.INI"), "[qvreports]\nTESTING=1\nLogLastReqs=0x1\nOutputTIFs=1\n");
        // Only the folder ./dll/ is read when both hold a settings file.
        Files.writeString(Path.of("QVReports.INI"), "[QVReports]\nTesting=0\nLogLastReqs=0\n");
        QVReportsNative lib = new QVReportsNative();

        String title = "Caf\u00e9 \u20ac \u03a9 \ud83d\ude00";
        byte[] r = lib.dllPrintReport("PrintTest", title, "abc.pdf", "<>X<>{}");
        Checks.check("unknown type gives an empty array", r.length == 0);

        Path saved = Path.of("dll/SavedReq.TXT");
        Checks.check("request dump written under ./dll/", Files.exists(saved));
        if (Files.exists(saved)) {
            byte[] got = Files.readAllBytes(saved);
            byte[] want = "PrintTest\r\nCaf\u00e9 \u0080 ? ?\r\nabc.TIF\r\n<>X<>{}\r\n".getBytes(StandardCharsets.ISO_8859_1);
            Checks.check("request dump holds the texts in Windows-1252: " + new String(got, StandardCharsets.ISO_8859_1),
                Arrays.equals(got, want));
            Checks.check("request dump is private", Files.getPosixFilePermissions(saved).equals(PosixFilePermissions.fromString("rw-------")));
        }
        Checks.check("request dump of the C entry not written", !Files.exists(Path.of("SavedReq.TXT")));

        Path buf = Path.of("dll/TestingDLLBuf.TXT");
        Checks.check("buffer dump written", Files.exists(buf));
        if (Files.exists(buf)) {
            Checks.check("buffer dump holds the returned bytes (none)", Files.size(buf) == 0);
            // TIFF output on: the same list comes as a Group 4 TIFF; the dump holds its bytes.
            byte[] tif = statusRecord(lib, "status.TIF", "II*", "tiffinfo", "-D");
            Checks.check("buffer dump holds the returned record", Arrays.equals(Files.readAllBytes(buf), tif));
            Checks.check("buffer dump is private",
                !Files.getPosixFilePermissions(buf).contains(PosixFilePermission.OTHERS_READ)
                    && !Files.getPosixFilePermissions(buf).contains(PosixFilePermission.GROUP_READ));
        }

        // A NUL inside a Java string arrives as a byte, not as the end of the text.
        lib.dllPrintReport("PrintTest", "a\u0000b", "x.pdf", "");
        byte[] got = Files.readAllBytes(saved);
        Checks.check("embedded NUL is kept", new String(got, StandardCharsets.ISO_8859_1).startsWith("PrintTest\r\na\u0000b\r\n"));
    }

    public static void main(String[] args) throws Exception {
        String scenario = args.length > 0 ? args[0] : "default";
        switch (scenario) {
            case "default": defaults(); break;
            case "testing": testing(); break;
            default:
                System.out.println("unknown scenario " + scenario);
                System.exit(2);
        }
        Checks.finish();
    }
}
