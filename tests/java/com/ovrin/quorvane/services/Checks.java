package com.ovrin.quorvane.services;

import java.util.ArrayList;
import java.util.List;

/** The small check list that the JVM scenarios share: each check counts, failures are named. */
final class Checks {
    private static int passed = 0;
    private static final List<String> failures = new ArrayList<>();

    private Checks() {}

    static void check(String what, boolean ok) {
        if (ok) {
            passed++;
        } else {
            failures.add(what);
            System.out.println("FAILED: " + what);
        }
    }

    /**
     * True when a mini log's text is whole entries: each line (ended by CR LF) empty or
     * starting with its "mm/dd/yyyy hh:nn:ss " stamp, and no other byte below 32 nor 127.
     */
    static boolean wholeEntries(String log) {
        if (!log.isEmpty() && !log.endsWith("\r\n")) return false;
        for (String line : log.split("\r\n")) {
            if (!line.isEmpty() && !line.matches("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d .*")) return false;
            for (char c : line.toCharArray())
                if (c < 32 || c == 127) return false;
        }
        return true;
    }

    /** Prints the summary line and ends the JVM with 0 when nothing failed. */
    static void finish() {
        System.out.println(passed + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }
}
