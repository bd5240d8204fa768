// Files that templates and letter data name: only regular files of the template
// folder within their bounds are read; the per-letter PDF files; runaway templates.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "test_printqvl_support.h"

using namespace qvltest;

namespace {

// Each search resumes just past the previous match, so matches never overlap: "aa" is found once
// in "aaa".
size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size()))
        ++n;
    return n;
}

// A sparse file of `size` zero bytes: past a bound without filling the disk.
void sparseFile(const std::string& path, off_t size) {
    // The temporary stream creates an empty file and closes it at the end of the statement, before
    // truncate extends it with a hole instead of written bytes.
    std::ofstream(path, std::ios::binary).flush();
    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
    // after a failure here.
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

// Template folder "tpl" inside a scratch folder that also holds files outside it.
struct Folders {
    TempDir root;
    // Initialized after root because it is declared after it; reordering these members would read
    // root before it exists.
    std::string tpl = root.file("tpl");
    // Builds one entry per kind of unreadable file: links to an endless device, FIFOs that would
    // block a reader, sparse files one byte past 16 MiB and 64 MiB, and a line of 1 MiB. A regular
    // file, a subfolder file, a relative link, and copies outside the folder stand next to them.
    Folders() {
        fs::create_directories(tpl);
        root.write("Secret.QLT", "TEXT=secret outside\n");
        root.write("Logo.BMP", readFile(std::string(QV_TEST_DATA) + "/letters/Logo.BMP"));
        write("Footer.QLT", "TEXT=footer\n");
        write("Logo.BMP", readFile(std::string(QV_TEST_DATA) + "/letters/Logo.BMP"));
        fs::create_directories(tpl + "/sub");
        write("sub/Footer.QLT", "TEXT=sub footer\n");
        fs::create_symlink("/dev/zero", tpl + "/Zero.QLT");
        fs::create_symlink("/dev/zero", tpl + "/Zero.BMP");
        // The relative target resolves inside tpl, so this link reaches a regular file of the
        // folder.
        fs::create_symlink("Footer.QLT", tpl + "/Link.QLT");
        // EXPECT rather than ASSERT: if a FIFO cannot be made, the remaining files are still
        // created.
        EXPECT_EQ(::mkfifo((tpl + "/Fifo.QLT").c_str(), 0600), 0);
        EXPECT_EQ(::mkfifo((tpl + "/Fifo.BMP").c_str(), 0600), 0);
        sparseFile(tpl + "/Huge.QLT", (off_t(16) << 20) + 1);
        sparseFile(tpl + "/Huge.BMP", (off_t(64) << 20) + 1);
        write("LongLine.QLT", "TEXT=a\nTEXT=" + std::string(size_t(1) << 20, 'x') + "\n");
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(tpl + "/" + name, std::ios::binary) << text;
    }
    // Rewrites T.QLT on every call, so one Folders serves each case in turn. The parameter is
    // template text, not a folder.
    JobRun run(const std::string& tpl_, RunOptions opt = {}) const {
        write("T.QLT", tpl_);
        return runLetters(tpl, letterData({{{"QVLTemplateName", "T"}}}), opt);
    }
};

// A "#" follows each page, so an empty page shows as a bare "#": "#Template file not found..."
// means the first page was blank.
std::string allText(const JobRun& r) {
    std::string s;
    for (const Record& rec : r.records)
        for (const platform::Page& page : document(rec).pages)
            s += pageText(page) + "#";
    return s;
}

TEST(PrintQvlFiles, IncludesReadOnlyRegularFilesOfTheTemplateFolder) {
    const Folders f;
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"Footer.QLT", true},
        {"Link.QLT", true}, // a link to a regular file of the folder is that file
        {"Zero.QLT", false},
        {"Fifo.QLT", false},
        {"Huge.QLT", false},
        {"LongLine.QLT", false},
        {"../Secret.QLT", false},
        {"..\\Secret.QLT", false},
        {"../../../../../../dev/zero", false},
        {"../../../../../../etc/passwd", false},
        {"sub/Footer.QLT", false},
        {"/etc/passwd", false},
        {"C:Footer.QLT", false},
    };
    for (const Case& c : cases) {
        // "after" follows the INCLUDE line, so finding it proves the run continued past the
        // refused or included file.
        const JobRun r = f.run(std::string("INCLUDE=") + c.name + "\nTEXT=after\n");
        const std::string text = allText(r);
        EXPECT_EQ(occurrences(text, "*** INCLUDE file found OK"), c.found ? 1u : 0u)
            << c.name << ": " << text;
        EXPECT_EQ(occurrences(text, "*** INCLUDE file not found"), c.found ? 0u : 1u)
            << c.name << ": " << text;
        EXPECT_EQ(text.find("Invalid command"), std::string::npos) << c.name;
        // The outside Secret.QLT holds "secret", so this text must never reach any page, whatever
        // path spelling was used.
        EXPECT_EQ(text.find("secret"), std::string::npos) << c.name;
        EXPECT_NE(text.find("after"), std::string::npos) << c.name;
    }
}

TEST(PrintQvlFiles, PicturesReadOnlyRegularFilesOfTheTemplateFolder) {
    const Folders f;
    for (const char* name :
         {"Logo.BMP", "Zero.BMP", "Fifo.BMP", "Huge.BMP", "../Logo.BMP", "../../../../../../dev/zero"}) {
        // Only "Logo.BMP" inside the folder may add an image op. In every case the page still
        // carries exactly "after".
        const JobRun r = f.run(std::string("IMAGE=") + name + "\nTEXT=after\n");
        ASSERT_EQ(r.records.size(), 1u) << name;
        const platform::Document doc = document(r.records[0]);
        const bool inside = std::string(name) == "Logo.BMP";
        EXPECT_EQ(opsOf<platform::op::Image>(doc.pages[0]).size(), inside ? 1u : 0u) << name;
        EXPECT_EQ(pageText(doc.pages[0]), "after") << name;
    }
}

TEST(PrintQvlFiles, TemplatesReadOnlyRegularFiles) {
    const Folders f;
    // Each unusable file is named as the first letter's template, and the link to Footer.QLT is
    // named as the second.
    for (const char* name : {"Zero", "Fifo", "Huge", "LongLine"}) {
        const JobRun r =
            runLetters(f.tpl, letterData({{{"QVLTemplateName", name}}, {{"QVLTemplateName", "Link"}}}));
        // The first letter is not found; the second, through a link, prints after it.
        EXPECT_TRUE(r.log.has("PrintQVL: Template file not found")) << name;
        // The log still shows the full path that was tried, so the name was resolved before the
        // file was refused.
        EXPECT_TRUE(r.log.has("Calling.: '" + f.tpl + "/" + name + ".QLT'")) << name;
        ASSERT_EQ(r.records.size(), 1u) << name;
        EXPECT_EQ(allText(r), "#Template file not found: " + f.tpl + "/" + name +
                                  ".QLT|Data line: 1 App ID: <blank>|footer#")
            << name;
    }
}

// The lines of a template that includes itself twice: it would run forever but for the limits.
std::string selfIncluding(const std::string& line) {
    // Each run of the template includes itself twice, so the work doubles at every level and only
    // the engine's limits stop it.
    std::string t;
    for (int i = 0; i < 2000; ++i)
        t += line + "\n";
    return t + "INCLUDE=Self.QLT\nINCLUDE=Self.QLT\n";
}

TEST(PrintQvlFiles, RunawayTemplateEndsInTheTooBigPageAtOnce) {
    TempDir dir;
    dir.write("Self.QLT", selfIncluding("TEXT=a line of the runaway letter"));
    const std::string data = letterData({{{"QVLTemplateName", "Self"}}});
    for (const bool pdf : {false, true}) {
        RunOptions opt;
        opt.pdf = pdf;
        // A 200000-byte buffer is far smaller than the runaway letter would need, so the too-big
        // page has to take its place.
        opt.bufferSize = 200000;
        const JobRun r = runLetters(dir.path, data, opt);
        ASSERT_EQ(r.records.size(), 1u) << pdf;
        EXPECT_TRUE(r.wellFormed);
        EXPECT_NE(r.out.find("* QVLetters.DLL: Too many letters to print at once\n"), std::string::npos)
            << pdf;
        if (!pdf) {
            const platform::Document doc = document(r.records[0]);
            ASSERT_EQ(doc.pages.size(), 1u);
            // rfind with position 0 is a starts-with test: the page must begin with the message.
            EXPECT_EQ(pageText(doc.pages[0]).rfind("Too many letters to print at once.", 0), 0u);
        } else {
            EXPECT_EQ(r.records[0].data.rfind("%PDF-", 0), 0u);
            EXPECT_LT(r.records[0].data.size(), 20000u); // one page, not the runaway letter
        }
    }
}

TEST(PrintQvlFiles, OneLetterRunsAtMostFiftyThousandLines) {
    TempDir dir;
    // Lines that draw nothing, so only the line limit can end the letter.
    dir.write("Self.QLT", selfIncluding("PENSIZE=2"));
    dir.write("Next.QLT", "TEXT=next letter\n");
    const JobRun r =
        runLetters(dir.path, letterData({{{"QVLTemplateName", "Self"}}, {{"QVLTemplateName", "Next"}}}));
    // Lines from every nested include count toward the limit, and the job then moves on to the
    // next letter rather than stopping.
    EXPECT_TRUE(r.log.has("PrintQVL: Template Self ran 50000 lines: the letter ends here"));
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_NE(allText(r).find("next letter"), std::string::npos);
}

struct IndivRun {
    TempDir dir;
    JobRun run;
    // prepare runs after T.QLT is written but before the job, so it can lay down files the letters
    // will meet. Each name in files becomes one letter with that VEXIL_FILE.
    explicit IndivRun(const std::vector<std::string>& files,
                      const std::function<void(const TempDir&)>& prepare = {}) {
        dir.write("T.QLT", "TEXT=letter for [FirstName]\n");
        if (prepare) prepare(dir);
        std::vector<Fields> letters;
        for (const std::string& file : files)
            letters.push_back({{"QVLTemplateName", "T"}, {"FirstName", "Bo"}, {"VEXIL_FILE", file}});
        RunOptions opt;
        opt.pdf = true;
        opt.indiv = true;
        run = runLetters(dir.path, letterData(letters), opt);
    }
};

unsigned modeOf(const std::string& path) {
    struct stat st {};
    // lstat reports the link itself, not its target. The mask keeps the permission and special
    // bits, and a missing path gives 0.
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(PrintQvlFiles, LetterPdfFilesArePrivateAndStayWhereNamed) {
    TempDir probe;
    IndivRun r({probe.file("new.pdf"), probe.file("old.pdf"), probe.file("sub/../dots.pdf"),
                probe.file("sub\\..\\back.pdf"), probe.file("link.pdf")},
               [&](const TempDir&) {
                   fs::create_directories(probe.file("sub"));
                   probe.write("old.pdf", "old");
                   ::chmod(probe.file("old.pdf").c_str(), 0644);
                   probe.write("target.pdf", "kept");
                   fs::create_symlink(probe.file("target.pdf"), probe.file("link.pdf"));
               });
    // New and existing files alike end up readable by the owner alone.
    for (const char* name : {"new.pdf", "old.pdf"}) {
        EXPECT_EQ(modeOf(probe.file(name)), 0600u) << name;
        EXPECT_EQ(readFile(probe.file(name)).rfind("%PDF-", 0), 0u) << name;
    }
    // ".." parts are refused like a missing name: no file anywhere.
    EXPECT_FALSE(fs::exists(probe.file("dots.pdf")));
    EXPECT_FALSE(fs::exists(probe.file("back.pdf")));
    // Two refusals, one for the "/" form and one for the "\\" form of the ".." name.
    EXPECT_EQ(occurrences(r.run.miniLog, "PrintQVL: (IndivPDFOutputFile refused: it has a \"..\" part)"), 2u)
        << r.run.miniLog;
    // A link as the last component is not followed.
    EXPECT_TRUE(fs::is_symlink(probe.file("link.pdf")));
    EXPECT_EQ(readFile(probe.file("target.pdf")), "kept");
    // The log still shows the call for the link path, yet the target keeps its old content.
    EXPECT_TRUE(r.run.log.has("Calling.: '" + probe.file("link.pdf") + "'"));
    EXPECT_EQ(r.run.records.size(), 1u); // the buffer record still follows
}

} // namespace
