// Parsing of a large letter-data text: a list of a few thousand map texts of about
// fifty fields each, as the letters entry receives it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/Settle.h"
#include "xlib/Xmap.h"
#include "xlib/Xmask.h"
#include "xlib/Xvector.h"

namespace {

// Builds one list text of `letters` map texts; each map gets two fixed keys, `fields` - 3 numbered
// keys and REASONS, so 50 gives 50 keys.
std::string letterData(int letters, int fields) {
    std::string list = vectorBegin;
    for (int l = 0; l < letters; ++l) {
        XMap letter;
        letter.set("QVLTemplateName", "WELCOME" + std::to_string(l % 7) + ".QLT");
        letter.set("anAppId", std::to_string(100000 + l));
        for (int f = 0; f < fields - 3; ++f)
            letter.set("FIELD_" + std::to_string(f), "value of field " + std::to_string(f * 37 + l));
        // REASONS holds a nested list, so the list and map parsers also meet a list inside a map
        // value.
        letter.set("REASONS", std::string(vectorBegin) + "income" + itemSep + " credit" + vectorEnd);
        // The separator goes only between letters, never before the first one.
        if (l > 0) list.append(itemSep).append(" ");
        list += letter.toString();
    }
    list += vectorEnd;
    return list;
}

void BM_ParseList(benchmark::State& state) {
    // The text is built outside the timed loop, so only the parse is measured.
    const std::string text = letterData(static_cast<int>(state.range(0)), 50);
    for (auto _ : state) {
        XVector letters(text);
        benchmark::DoNotOptimize(letters.items.data());
    }
    // Throughput is the list text's size per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseList)->Arg(3000)->Apply(qvbench::settle);

// The whole road: the list, then every letter's map.
void BM_ParseLetterData(benchmark::State& state) {
    const std::string text = letterData(static_cast<int>(state.range(0)), 50);
    for (auto _ : state) {
        XVector letters(text);
        size_t fields = 0;
        for (const auto& item : letters.items) {
            XMap letter(item);
            // Summing the entry counts keeps each map's parse in use.
            fields += letter.entries.size();
        }
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLetterData)->Arg(3000)->Apply(qvbench::settle);

void BM_WriteMap(benchmark::State& state) {
    const std::string text = letterData(1, 50);
    const XVector one(text);
    // A one-letter list has exactly one item, so at(0) always finds it.
    const XMap letter(one.items.at(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(letter.toString());
    // Bytes are counted from the item as parsed, not from the text toString returns.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(one.items[0].size()));
}
BENCHMARK(BM_WriteMap)->Apply(qvbench::settle);

} // namespace
