#pragma once
// Shared by the valuation report tests: a vendor response printed through either
// library entry (the JNI entry gets the response as the Java service passes it, the C
// entry gets its bytes) and read back with pdfinfo, pdftotext and qpdf.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_jni_support.h"
#include "test_status_support.h"

namespace valuationtest {

using statustest::Pdf;

enum class Road { Jni, C };

// The accented names of the fixtures as pdftotext gives them (UTF-8).
inline const std::string kOwner = "Fran\xC3\xA7oise M\xC3\xBCller";
inline const std::string kSeller = "Jos\xC3\xA9 Pe\xC3\xB1"
                                   "a";
inline const std::string kCity = "Saint-R\xC3\xA9my";

inline const std::string kPortraitLetter = "612 x 792 pts (letter)";

inline Pdf print(Road road, const std::string& type, const std::string& data,
                 const std::string& title = "Valuation") {
    if (road == Road::C) return statustest::printReport(type, data, title, "valuation.pdf");
    getINIValues();
    const std::string record = qvtest::FakeJni::call(type, title, "valuation.pdf", data);
    std::string name, document;
    Pdf pdf;
    if (record.size() < 10 || !statustest::splitRecord(record.data(), name, document)) return pdf;
    qvtest::writeFile("jni.pdf", document);
    pdf = statustest::readPdf("jni.pdf");
    pdf.name = name;
    return pdf;
}

// A vendor fixture printed through the C entry as UTF-8 and as windows-1252, and
// through the JNI entry (which hands the library Windows-1252 text under the UTF-8
// declaration): all three give the same pages. Returns the first.
inline Pdf printOnEveryRoad(const std::string& type, const std::string& stem) {
    const Pdf utf8 = print(Road::C, type, statustest::fixture(stem + ".xml"));
    const Pdf cp1252 = print(Road::C, type, statustest::fixture(stem + "-1252.xml"));
    const Pdf jni = print(Road::Jni, type, statustest::fixture(stem + ".xml"));
    EXPECT_TRUE(utf8.qpdfClean);
    EXPECT_EQ(utf8.pageSize, kPortraitLetter);
    EXPECT_EQ(utf8.name, "valuation.PDF");
    EXPECT_GT(utf8.pages, 0);
    EXPECT_EQ(cp1252.texts, utf8.texts) << "windows-1252 response";
    EXPECT_EQ(jni.texts, utf8.texts) << "JNI entry";
    return utf8;
}

// A test in a fresh work folder.
class ReportTest : public ::testing::Test {
protected:
    qvtest::WorkFolder work;
};

inline bool hasLine(const std::string& page, const std::string& line) {
    for (const std::string& l : statustest::lines(page))
        if (l == line) return true;
    return false;
}

// Expects every line on the page, each as a whole line.
inline void expectLines(const std::string& page, std::initializer_list<std::string> wanted) {
    for (const std::string& line : wanted)
        EXPECT_TRUE(hasLine(page, line)) << "missing line: " << line << "\n--- page:\n" << page;
}

// How often `text` occurs in all pages.
inline int occurrences(const Pdf& pdf, const std::string& text) {
    const std::string all = pdf.all();
    int n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
        ++n;
    return n;
}

} // namespace valuationtest
