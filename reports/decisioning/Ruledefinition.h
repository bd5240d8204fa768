#pragma once
// RuleDefinition: one decision rule of a management rule set, read from a
// "<>RuleDefinition<>" object string. The report prints its action, applies-to text,
// code, display text, decline reason and text lines; the rest is carried.
#include <string>

#include "xlib/Xvector.h"

namespace qv::reports {

class RuleDefinition {
public:
    std::string ruleClass;
    int ruleType = 0;
    int ruleAction = 0;
    int tripType = 0; // 0: the rule applies to the application as a whole
    std::string evalType;
    bool waiveReview = false;
    bool reviewApprove = false;
    bool reviewDecline = false;
    std::string verifyCategory;
    bool applicant = false;
    bool coapplicant = false;
    bool cosigner = false;
    bool guarantor = false;
    std::string code;
    std::string displayRuleAs;
    std::string declineReason;
    std::string declineReasonText;
    std::string ruleActionStr;
    XVector ruleTextVec;

    RuleDefinition();
    ~RuleDefinition();

    // Fills the members whose keys the text carries. A text without the tag changes
    // nothing and is one data notice.
    void fromString(const std::string& text);
    // "Application", "Every Borrower", "Any Borrower of type " + the borrower kinds, or
    // the empty text when the rule names no borrower.
    std::string appliesToText() const;
};

} // namespace qv::reports
