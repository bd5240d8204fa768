// Drives the letter expression evaluators with arbitrary text against a small field
// map: MathEval with the whole input as an expression, IFEval with it as a condition
// (with a trace hook, so that every trace line is composed and checked too).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "letters/engine/Ifeval.h"
#include "letters/engine/Matheval.h"

namespace {

const XMap& fieldMap() {
    static const XMap fields = [] {
        XMap m;
        m.set("Amt", "$1,500.00");
        m.set("Rate", "6.5");
        m.set("Big", "2147483647");
        m.set("Loan Amt", "1000");
        m.set("name", "Ann");
        m.set("date", "01/15/2024");
        m.set("prodVec", "\x1E"
                         "AUTO\x05 HOME\x1F");
        m.set("empty", "");
        m.set("loans_count", "3");
        m.set("loans.0.state", "CA");
        m.set("loans.1.state", "");
        m.set("loans.2.amount", "1e308");
        m.set("neg_count", "-2");
        return m;
    }();
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    MathEval math;
    math.evaluate(text, &fieldMap());
    MathEval bare;
    bare.evaluate(text, nullptr);

    EvalHost host;
    host.trace = [](std::string_view line) {
        // Trace lines carry values in printable form only.
        for (char c : line)
            if (static_cast<unsigned char>(c) < 0x20) std::abort();
    };
    IFEval cond(&host);
    cond.evaluate(text, &fieldMap());
    IFEval noMap;
    noMap.evaluate(text, nullptr);
    return 0;
}
