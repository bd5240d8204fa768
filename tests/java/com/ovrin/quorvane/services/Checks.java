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

    /** Prints the summary line and ends the JVM with 0 when nothing failed. */
    static void finish() {
        System.out.println(passed + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }
}
