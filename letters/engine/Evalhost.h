#pragma once
// EvalHost: what the letter engine lends the expression evaluators while they run.
//
// The condition evaluator composes one trace line per step (operands, operator,
// values, numbers, connective, function calls, each comparison and the final
// "IF Rslt: true" / "IF Rslt: false") and hands it to `trace`. Trace lines are for
// diagnosis only: the engine leaves `trace` empty, so they never reach the mini
// log, the host's log list or standard output. A test or a diagnostic build may set
// it to look at them. Values in trace lines are in printable form (control
// characters spelled out), never raw separator bytes.
//
// The evaluators report nothing else: they always return a value.
#include <functional>
#include <string_view>

struct EvalHost {
    std::function<void(std::string_view line)> trace;
};
