#pragma once
// MRSData: one management rule set from an "<>MRSReport<>" object string: its id,
// title and date of last change, the report variant (0 active rules, 1 unused rules),
// the rules in print order and the unused rule texts by rule type.
#include <memory>
#include <string>
#include <vector>

#include "reports/decisioning/Ruledefinition.h"
#include "xlib/Xmap.h"

namespace qv::reports {

class MRSData {
public:
    std::string id;
    std::string title;
    std::string lastUpdated;
    std::vector<std::unique_ptr<RuleDefinition>> ruleDefVec; // in print order
    int type = 0;
    XMap ruleTextUnused; // rule type -> list text of its unused rule texts

    MRSData();
    ~MRSData();
    MRSData(const MRSData&) = delete;
    MRSData& operator=(const MRSData&) = delete;

    void deleteRules() { ruleDefVec.clear(); }
    // Fills the members whose keys the text carries; "ruleDefVec" replaces the rules,
    // ordered by action text, then applies-to text, then their own object string. A text
    // without the tag changes nothing and is one data notice.
    void fromString(const std::string& text);
};

} // namespace qv::reports
