// The roads as a host sees them: every measurement is one call in a fresh process (the
// C export through qv_child_call, or a fresh JVM through the JNI entry), so that the
// allocator starts as a host's does. A long-lived benchmark process tunes glibc's heap
// within its first iterations and no longer shows what a host's first large call pays.
//
// BM_FreshLetters/<host>/<letters>: one-page letters of 40 TEXT lines with two fields each.
// Each round runs the letters road, then the plain cairo program (qv_child_cairo)
// drawing the same pages, each in its own process; "ratio" is the road's time over the
// plain program's, the letters figure, and "cpu_ratio" the same for the calling thread's
// processor time (steadier on a busy machine). "no_trim" is the road's time over the same
// road run with glibc's heap trim switched off from outside: above 1, the road pays for
// giving memory back and taking it again.
//
// BM_FreshReport/<pdf|tiff>: a 100-page register through _dllPrintReport, against the
// same call with the trim switched off ("no_trim").
//
// BM_FreshReportAgainstCairo/<report>: the report figure. A long report through
// _dllPrintReport as PDF, then the plain cairo program drawing the same pages, each in its
// own process, seven rounds: 0 the register (100 pages, landscape), 1 a status list (98
// pages, landscape), 2 a boarding sheet (73 pages, legal), the last two grown from their
// samples. "ratio" and "cpu_ratio" as for the letters; "pages" is the report's page count.
//
// QV_BENCH_BASE=<another build's lib folder> adds that build's letters road to every round
// ("base_s", "base_ratio" and "base_cpu_ratio" against the same plain program; for the
// reports "cpu_over_base"): before and after in one run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ApprovalLetters.h"
#include "bench/RegisterData.h"
#include "bench/ReportSamples.h"
#include "platform/page/PageStream.h"
#include "reports/core/Reportdispatch.h"
#include "reports/core/Reprequest.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kNoTrim = "GLIBC_TUNABLES=glibc.malloc.trim_threshold=67108864";
constexpr int kReportPages = 100;

// A long report of the report figure: its type, its data and the page stream of its pages.
struct LongReport {
    const char* type = "";
    fs::path data, pageStream;
    size_t pages = 0;
};

// The page stream a report prints in this process (neither PDF nor TIFF: the record holds
// the page stream), with the report's progress lines kept off the benchmark's output.
std::string pageStreamOf(const char* type, const std::string& data) {
    std::ostringstream sink;
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    qv::reports::RepRequest request;
    request.fillFromDLLStrs(type, "Bench", "bench.xrp", data, false, false);
    std::vector<char> buffer(qv::reports::RepRequest::kDllBufSize);
    const int count = qv::reports::reportDispatch().dispatch(request, buffer.data(),
                                                             qv::reports::ReportDispatch::Road::C, false);
    std::cout.rdbuf(out);
    if (count <= 0) return {};
    return qvbench::recordDocument(buffer.data());
}

size_t pageCount(const std::string& stream) {
    if (stream.empty()) return 0;
    return platform::readPageStream(reinterpret_cast<const uint8_t*>(stream.data()), stream.size())
        .pages.size();
}

std::string linesTemplate() {
    std::string t = "PAPERSIZE=LETTER\nFONTNAME=Arial\nFONTSIZE=10\n";
    for (int i = 1; i <= 40; ++i)
        t += "TEXT=Line " + std::to_string(i) + " for [FirstName] [LastName]\n";
    return t;
}

std::string linesData(int letters) {
    std::string data = "\x1E";
    for (int i = 0; i < letters; ++i)
        data += (i ? "\x05 " : "") + qvbench::mapText({{"QVLTemplateName", "Lines"},
                                                       {"FirstName", "Anna"},
                                                       {"LastName", "Walsh" + std::to_string(i)}});
    return data + "\x1F";
}

struct Run {
    double seconds = -1;
    size_t bytes = 0;
    double cpu = 0; // the calling thread's processor time
};

// Runs a program in `folder` and reads the "QVTIME seconds bytes" line it ends with.
Run spawn(const std::vector<std::string>& args, const fs::path& folder, bool noTrim = false) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    if (noTrim) env.push_back(const_cast<char*>(kNoTrim));
    env.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
        out.append(chunk, size_t(n));
    ::close(fds[0]);
    int status = 0;
    if (failed || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    Run r;
    const size_t at = out.rfind("QVTIME ");
    if (at == std::string::npos ||
        std::sscanf(out.c_str() + at, "QVTIME %lf %zu %lf", &r.seconds, &r.bytes, &r.cpu) != 3)
        return {};
    return r;
}

// The folders and files the children work from, made once per benchmark process.
struct Work {
    fs::path root = fs::temp_directory_path() / ("qv_bench_fresh_" + std::to_string(::getpid()));
    Work() {
        fs::create_directories(root / "templates");
        fs::create_directories(root / "dll");
        std::ofstream(root / "templates" / "Lines.QLT") << linesTemplate();
        // The letters library runs with its defaults (its buffer holds 10,000 of these letters).
        std::ofstream(root / "dll" / "QVLetters.INI") << "[QVLetters]\n";
        for (const char* road : {"pdf", "tiff"}) {
            fs::create_directories(root / road / "dll");
            std::ofstream(root / road / "dll" / "QVReports.INI")
                << "[QVReports]\nOutputPDFs=" << (road[0] == 'p') << "\nOutputTIFs=" << (road[0] == 't')
                << "\n";
        }
        std::ofstream(root / "register.txt", std::ios::binary) << qvbench::registerData(kReportPages);
    }
    ~Work() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The letter data and the page stream of the same letters, for the plain program.
    fs::path letters(int count) {
        const fs::path data = root / ("letters" + std::to_string(count) + ".qvd");
        if (fs::exists(data)) return data;
        const std::string text = linesData(count);
        std::ofstream(data, std::ios::binary) << text;
        XMiniLog log;
        log.setFileName((root / "QVLettersDLL.LOG").string());
        log.setAutoClose(true);
        const size_t size = size_t(count) * 16000;
        qv::shell::OutputBuffer buffer;
        buffer.allocate(size + 1);
        const std::string stream =
            qvbench::printLetters((root / "templates").string(), text, log, false, buffer, size);
        std::ofstream(pageStream(count), std::ios::binary) << stream;
        return data;
    }
    fs::path pageStream(int count) const { return root / ("letters" + std::to_string(count) + ".qps"); }

    // The reports of the report figure, written once: 0 the register, 1 the status list
    // and 2 the boarding sheet, each grown from its sample to at least as many pages as
    // named here.
    const LongReport& report(int which) {
        LongReport& r = reports[which];
        if (!r.data.empty()) return r;
        static const struct {
            const char* type;
            const char* sample;
            size_t pages;
        } kReports[] = {{"PrintLAR", nullptr, kReportPages},
                        {"PrintLoansInProcess", "PrintLoansInProcess.txt", 98},
                        {"PrintBDS", "PrintBDS_v4_full.txt", 73}};
        const auto& want = kReports[which];
        std::string data, stream;
        if (want.sample == nullptr) {
            data = qvbench::registerData(kReportPages);
            stream = pageStreamOf(want.type, data);
        } else {
            // The fewest repetitions of the sample's lists that reach the pages.
            const std::string sample = qvbench::readSample(want.sample);
            for (int times = 1; times <= 1000; ++times) {
                data = qvbench::repeatedLists(sample, times);
                stream = pageStreamOf(want.type, data);
                if (pageCount(stream) >= want.pages || stream.empty()) break;
            }
        }
        r.type = want.type;
        r.pages = pageCount(stream);
        r.data = root / ("report" + std::to_string(which) + ".txt");
        r.pageStream = root / ("report" + std::to_string(which) + ".qps");
        std::ofstream(r.data, std::ios::binary) << data;
        std::ofstream(r.pageStream, std::ios::binary) << stream;
        return r;
    }
    LongReport reports[3];
};

Work& work() {
    static Work w;
    return w;
}

std::string child(const char* name) {
    return std::string(QV_BENCH_DIR) + "/" + name;
}

// Five rounds of one call per process; each round's time is the road's call.
void freshRounds(benchmark::internal::Benchmark* b) {
    b->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime()->Unit(
        benchmark::kMillisecond);
}

// The letters road of the libraries in `lib` in a fresh process: the C export, or a fresh JVM.
Run lettersRoad(const std::string& lib, bool java, const fs::path& data, bool noTrim) {
    const std::string templates = (work().root / "templates").string();
    if (java)
        return spawn({QV_JAVA, "-Djava.library.path=" + lib, "-cp", QV_JAVA_CLASSES,
                      "com.ovrin.quorvane.services.QVLettersBench", data.string(), templates},
                     work().root, noTrim);
    return spawn({child("qv_child_call"), lib, "letters", data.string(), templates}, work().root, noTrim);
}

// The times of a benchmark's rounds, summed: the road, the same road without trim, another
// build's road and the plain cairo program.
struct Rounds {
    double road = 0, noTrim = 0, base = 0, plain = 0;
    double roadCpu = 0, baseCpu = 0, plainCpu = 0;

    bool add(benchmark::State& state, const Run& r, const Run& n, const Run& b, const Run& p) {
        if (r.seconds < 0 || n.seconds < 0 || b.seconds < 0 || p.seconds < 0) {
            state.SkipWithError("a child failed");
            return false;
        }
        road += r.seconds;
        noTrim += n.seconds;
        base += b.seconds;
        plain += p.seconds;
        roadCpu += r.cpu;
        baseCpu += b.cpu;
        plainCpu += p.cpu;
        state.SetIterationTime(r.seconds);
        return true;
    }

    void report(benchmark::State& state, bool withBase, bool withPlain, bool withNoTrim = true) const {
        const double n = double(state.iterations());
        state.counters["road_s"] = road / n;
        if (withNoTrim) state.counters["no_trim"] = road / noTrim;
        if (withPlain) {
            state.counters["cairo_s"] = plain / n;
            state.counters["ratio"] = road / plain;
            state.counters["cpu_ratio"] = roadCpu / plainCpu;
        }
        if (withBase) state.counters["base_s"] = base / n;
        if (withBase && withPlain) {
            state.counters["base_ratio"] = base / plain;
            state.counters["base_cpu_ratio"] = baseCpu / plainCpu;
        }
        if (withBase && !withPlain) state.counters["cpu_over_base"] = roadCpu / baseCpu;
    }
};

void BM_FreshLetters(benchmark::State& state) {
    const bool java = state.range(0) == 1;
    const int letters = int(state.range(1));
    const fs::path data = work().letters(letters);
    const char* base = std::getenv("QV_BENCH_BASE");
    Rounds rounds;
    for (auto _ : state) {
        const Run road = lettersRoad(QV_LIB_DIR, java, data, false);
        const Run plain = spawn({child("qv_child_cairo"), work().pageStream(letters).string()}, work().root);
        const Run noTrim = lettersRoad(QV_LIB_DIR, java, data, true);
        const Run before = base ? lettersRoad(base, java, data, false) : Run{0, 0};
        if (!rounds.add(state, road, noTrim, before, plain)) return;
    }
    rounds.report(state, base != nullptr, true);
}
BENCHMARK(BM_FreshLetters)
    ->ArgNames({"java", "letters"})
    ->ArgsProduct({{0, 1}, {1000, 10000}})
    ->Apply(freshRounds);

void BM_FreshReport(benchmark::State& state) {
    const bool tiff = state.range(0) == 1;
    const fs::path folder = work().root / (tiff ? "tiff" : "pdf");
    const char* base = std::getenv("QV_BENCH_BASE");
    auto args = [&](const std::string& lib) {
        return std::vector<std::string>{child("qv_child_call"),
                                        lib,
                                        "report",
                                        "PrintLAR",
                                        (work().root / "register.txt").string(),
                                        "lar.pdf"};
    };
    Rounds rounds;
    for (auto _ : state) {
        const Run road = spawn(args(QV_LIB_DIR), folder);
        const Run noTrim = spawn(args(QV_LIB_DIR), folder, true);
        const Run before = base ? spawn(args(base), folder) : Run{0, 0};
        if (!rounds.add(state, road, noTrim, before, Run{0, 0})) return;
    }
    rounds.report(state, base != nullptr, false);
}
BENCHMARK(BM_FreshReport)->ArgNames({"tiff"})->Arg(0)->Arg(1)->Apply(freshRounds);

void BM_FreshReportAgainstCairo(benchmark::State& state) {
    const LongReport& report = work().report(int(state.range(0)));
    if (report.pages == 0) {
        state.SkipWithError("the report printed no pages");
        return;
    }
    Rounds rounds;
    for (auto _ : state) {
        const Run road = spawn(
            {child("qv_child_call"), QV_LIB_DIR, "report", report.type, report.data.string(), "report.pdf"},
            work().root / "pdf");
        const Run plain = spawn({child("qv_child_cairo"), report.pageStream.string()}, work().root);
        if (!rounds.add(state, road, road, Run{0, 0}, plain)) return;
    }
    rounds.report(state, false, true, false);
    state.counters["pages"] = double(report.pages);
}
BENCHMARK(BM_FreshReportAgainstCairo)
    ->ArgNames({"report"})
    ->DenseRange(0, 2)
    ->Apply(freshRounds)
    ->Repetitions(7);

} // namespace
