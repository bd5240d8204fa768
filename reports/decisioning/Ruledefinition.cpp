/*
 * Reads one rule definition from a tagged object string key by key, and builds the applies-to text
 * the report prints. Texts are stored as given, numbers go through wholeNumber and flags through
 * flag, and the nested rule text is parsed by the list's own fromString.
 */
#include "reports/decisioning/Ruledefinition.h"

#include <utility>

#include "platform/vcl/NoDestructor.h"
#include "reports/core/Objectstring.h"
#include "reports/core/Reportlog.h"
#include "xlib/Reputil.h"

namespace qv::reports {

namespace {

constexpr char kTagRuleDefinition[] = "<>RuleDefinition<>";

// A whole decimal number, else 0.
int wholeNumber(const std::string& text) {
    // Built on the first call and kept for the rest of the run, never destroyed.
    static const platform::NoDestructor<RepUtil> formatter;
    // A text that is no number, such as "x", gives the default 0.
    return formatter->strToIntDef(text, 0);
}

// Only the exact text "true" sets a flag.
bool flag(const std::string& text) {
    // "True", "1" or " true" all leave the flag false.
    return text == "true";
}

} // namespace

RuleDefinition::RuleDefinition() = default;

RuleDefinition::~RuleDefinition() = default;

void RuleDefinition::fromString(const std::string& text) {
    if (!ObjectString::hasTag(text, kTagRuleDefinition)) {
        logDataNotice(ObjectString::wrongTagLine("a", kTagRuleDefinition, text));
        return;
    }
    // Keys the loop does not name are passed over, and a member whose key is absent keeps its
    // value, which is the default on a fresh object.
    for (const auto& [key, value] : ObjectString::body(text, kTagRuleDefinition).entries) {
        if (key == "ruleClass")
            ruleClass = value;
        else if (key == "ruleType")
            ruleType = wholeNumber(value);
        else if (key == "ruleAction")
            ruleAction = wholeNumber(value);
        else if (key == "tripType")
            tripType = wholeNumber(value);
        else if (key == "evalType")
            evalType = value;
        else if (key == "waiveReview")
            waiveReview = flag(value);
        else if (key == "reviewApprove")
            reviewApprove = flag(value);
        else if (key == "reviewDecline")
            reviewDecline = flag(value);
        else if (key == "verifyCategory")
            verifyCategory = value;
        else if (key == "applicant")
            applicant = flag(value);
        else if (key == "coapplicant")
            coapplicant = flag(value);
        else if (key == "cosigner")
            cosigner = flag(value);
        else if (key == "guarantor")
            guarantor = flag(value);
        else if (key == "code")
            code = value;
        else if (key == "displayRuleAs")
            displayRuleAs = value;
        else if (key == "declineReason")
            declineReason = value;
        else if (key == "declineReasonText")
            declineReasonText = value;
        else if (key == "ruleActionStr")
            ruleActionStr = value;
        else if (key == "ruleTextVec")
            ruleTextVec.fromString(value);
    }
}

std::string RuleDefinition::appliesToText() const {
    // A tripType of 0 wins over the borrower flags, whatever they hold.
    if (tripType == 0) return "Application";
    if (applicant && coapplicant && cosigner && guarantor) return "Every Borrower";
    std::string kinds;
    const std::pair<bool, const char*> names[] = {{applicant, "Applicant"},
                                                  {coapplicant, "Co-Applicant"},
                                                  {cosigner, "Co-Signer"},
                                                  {guarantor, "Guarantor"}};
    // Kinds join in this fixed order, so applicant and cosigner set give "Any Borrower of type
    // Applicant, Co-Signer".
    for (const auto& [set, name] : names)
        if (set) kinds += (kinds.empty() ? "" : ", ") + std::string(name);
    // With no flag set, kinds stays empty and the empty text is returned without the prefix.
    return kinds.empty() ? kinds : "Any Borrower of type " + kinds;
}

} // namespace qv::reports
