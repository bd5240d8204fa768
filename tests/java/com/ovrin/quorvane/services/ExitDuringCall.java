package com.ovrin.quorvane.services;

import java.nio.file.Path;
import java.util.Collections;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * Ends the JVM with System.exit while another thread is in a print call of a library, the
 * way a service is stopped in the middle of a job (tests/hosts/exit_host.cpp runs it many
 * times):
 * java ... ExitDuringCall letters LETTERSFOLDER DELAY_MS
 * java ... ExitDuringCall report DATAFOLDER DELAY_MS
 */
public class ExitDuringCall {
    static final String LIST_BEGIN = "\u001e", LIST_END = "\u001f", SEP = "\u0005 ";

    /** The sample letters, repeated to 10,000 letters. */
    static String manyLetters(String folder) throws Exception {
        String sample = QVLettersNative.readLetterData(Path.of(folder, "sample_letters.qvd"));
        String body = sample.substring(1, sample.lastIndexOf(LIST_END));
        return LIST_BEGIN + String.join(SEP, Collections.nCopies(10000 / 4, body)) + LIST_END;
    }

    /** The register fixture (100 rows) with each of its lists 120 times as long. */
    static String bigRegister(String dataFolder) throws Exception {
        String text = QVLettersNative.readLetterData(Path.of(dataFolder, "reports", "PrintLAR.txt"));
        StringBuilder out = new StringBuilder();
        int at = 0;
        for (int open; (open = text.indexOf(LIST_BEGIN, at)) >= 0;) {
            int close = text.indexOf(LIST_END, open);
            if (close < 0) break;
            String items = text.substring(open + 1, close);
            out.append(text, at, open + 1).append(String.join(SEP, Collections.nCopies(120, items)));
            at = close;
        }
        return out.append(text.substring(at)).toString();
    }

    public static void main(String[] args) throws Exception {
        boolean letters = args.length == 3 && args[0].equals("letters");
        if (!letters && !(args.length == 3 && args[0].equals("report"))) {
            System.err.println("usage: ExitDuringCall letters LETTERSFOLDER DELAY_MS | report DATAFOLDER DELAY_MS");
            System.exit(2);
        }
        int delay = Integer.parseInt(args[args.length - 1]);
        // The library loads here, before the call starts.
        QVLettersNative lettersLib = letters ? new QVLettersNative() : null;
        QVReportsNative reportsLib = letters ? null : new QVReportsNative();
        String data = letters ? manyLetters(args[1]) : bigRegister(args[1]);
        CountDownLatch started = new CountDownLatch(1);
        AtomicBoolean ended = new AtomicBoolean(false);
        Thread call = new Thread(() -> {
            started.countDown();
            if (letters)
                lettersLib.dllPrintLetters("Exit", "Exit.PDF", data, args[1]);
            else
                reportsLib.dllPrintReport("PrintLAR", "Exit", "Exit.PDF", data);
            ended.set(true);
        });
        call.start();
        started.await();
        Thread.sleep(delay);
        System.out.println("exit " + (ended.get() ? "after" : "during") + " the call");
        System.out.flush();
        System.exit(0);
    }
}
