#pragma once
// The letters the letters benchmarks print: one-page approval letters of a typical
// template (about 40 lines with fields and conditions), and one request of them through
// the letter engine as the library makes it.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "letters/engine/Printqvl.h"
#include "shell/Outputbuffer.h"
#include "xlib/Xminilog.h"

namespace qvbench {

inline const char* const kApprovalTemplate = R"(; a typical approval letter
PAPERSIZE=LETTER
FONTNAME=Arial
FONTSIZE=14
BOLD=ON
TEXTCENTER=Northfield Savings Bank
BOLD=OFF
FONTSIZE=10
TEXTCENTER=100 Main Street, Springfield
NL
TEXTRIGHT=[TODAYFULL]
NL
TEXT=[TOCAMEL][FirstName] [LastName]
TEXTIF=[Street]
TEXTIF=[City], [State] [Zip]
NL
TEXT=Dear [FirstName],
NL
TEXT=Thank you for your application [anAppId] for a loan of [$=LoanAmt]. We are pleased to tell you that your application has been approved on the terms below.
NL
TEXTFLDSTART=CoBorrower
TEXT=Co-borrower: [CoBorrower]
TEXTFLDELSE
TEXT=You applied as a single applicant.
TEXTFLDEND
TEXTFLDBEGIN=IF(State=TX) || IF(State=OK)
TEXT=Texas and Oklahoma borrowers: see the enclosed state notice.
TEXTFLDEND
TEXTONLINE=Loan amount:
TABTO=3.0
CURRRJUST=LoanAmt,1.5
NL
TEXTONLINE=Fees:
TABTO=3.0
CURRRJUST=Fees,1.5
NL
TEXTONLINE=Total:
TABTO=3.0
CURRRJUSTSUM=LoanAmt|Fees,1.5
NL
TEXT=Term: [Term] month[PLURAL=Term]
TEXTFLD=Rate:Rate: [Rate]%
NL
TEXT=Sincerely,
NL
TEXT=Loan Department
)";

inline std::string mapText(const std::vector<std::pair<std::string, std::string>>& f) {
    std::string s = "\x1C";
    for (size_t i = 0; i < f.size(); ++i)
        s += (i ? "\x05 " : "") + f[i].first + "\x18" + f[i].second;
    return s + "\x1D";
}

// The letter data of a request for `letters` approval letters (template "Approval").
inline std::string approvalData(int letters) {
    std::string data = "\x1E";
    for (int i = 0; i < letters; ++i) {
        data += (i ? "\x05 " : "") + mapText({{"QVLTemplateName", "Approval"},
                                              {"anAppId", "A-" + std::to_string(10000 + i)},
                                              {"FirstName", "anna"},
                                              {"LastName", "WALSH"},
                                              {"Street", "12 Elm St"},
                                              {"City", "Austin"},
                                              {"State", i % 2 ? "TX" : "CA"},
                                              {"Zip", "78701"},
                                              {"LoanAmt", std::to_string(10000 + i)},
                                              {"Fees", "250.50"},
                                              {"Term", "36"},
                                              {"Rate", "5.25"},
                                              {"CoBorrower", i % 3 ? "" : "Bo Chen"}});
    }
    return data + "\x1F";
}

// One request through the letter engine into `out` (of `size` bytes) with templates from
// `folder`; returns the first record's document: the PDF, or the page stream when !pdf.
inline std::string printLetters(const std::string& folder, const std::string& data, XMiniLog& log, bool pdf,
                                qv::shell::OutputBuffer& out, size_t size) {
    PrintQVL engine;
    engine.setOutputPDFs(pdf);
    engine.setMiniLog(&log);
    engine.request.fillFromDLLStrs("Bench", "Letters.PDF", data.c_str(), folder.c_str(), pdf);
    std::FILE* saved = stdout; // the job's progress lines are not what is measured
    stdout = std::fopen("/dev/null", "w");
    const int written = engine.processDLLPrintQVLRequest(out, static_cast<unsigned int>(size));
    const char* buffer = out.data();
    std::fclose(stdout);
    stdout = saved;
    if (written < 22 || buffer[0] != '1') return {};
    const size_t nameLen = std::stoul(std::string(&buffer[1], 2));
    const size_t dataLen = std::stoul(std::string(&buffer[3 + nameLen], 8));
    return std::string(&buffer[11 + nameLen], dataLen);
}

} // namespace qvbench
