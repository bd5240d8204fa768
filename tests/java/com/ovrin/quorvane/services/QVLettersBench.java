package com.ovrin.quorvane.services;

import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.nio.file.Path;

/**
 * A Java host in a fresh JVM for the benchmarks: loads the letters library, makes one call
 * through the JNI entry and prints "QVTIME seconds resultBytes processorSeconds" (the calling
 * thread's processor time). Only the call is timed.
 * java -Djava.library.path=LIBDIR -cp CLASSES com.ovrin.quorvane.services.QVLettersBench DATAFILE TEMPLATEFOLDER
 */
public class QVLettersBench {
    public static void main(String[] args) throws Exception {
        if (args.length < 2) {
            System.err.println("usage: QVLettersBench letterDataFile templateFolder");
            System.exit(2);
        }
        String data = QVLettersNative.readLetterData(Path.of(args[0]));
        QVLettersNative lib = new QVLettersNative(); // the library loads here, before the clock
        ThreadMXBean threads = ManagementFactory.getThreadMXBean();
        long start = System.nanoTime();
        long cpuStart = threads.getCurrentThreadCpuTime();
        byte[] result = lib.dllPrintLetters("Bench", "Letters.PDF", data, args[1]);
        double cpu = (threads.getCurrentThreadCpuTime() - cpuStart) / 1e9;
        double seconds = (System.nanoTime() - start) / 1e9;
        System.out.printf("%nQVTIME %.6f %d %.6f%n", seconds, result == null ? 0 : result.length, cpu);
        System.exit(result != null && result.length > 1 && result[0] >= '1' ? 0 : 1);
    }
}
