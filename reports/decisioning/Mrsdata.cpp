#include "reports/decisioning/Mrsdata.h"

#include <algorithm>

#include "platform/vcl/NoDestructor.h"
#include "reports/core/Objectstring.h"
#include "reports/core/Reportlog.h"
#include "xlib/Reputil.h"
#include "xlib/Xvector.h"

namespace qv::reports {

namespace {

constexpr char kTagMRSReport[] = "<>MRSReport<>";

// Print order of the rules: the action text joined to the applies-to text, then "|" and
// the object string, compared by byte values as one text ("Approve Exception" thus
// comes before "Approve"). Each rule travels beside its key, so whatever an action text
// holds, the rule taken back is the one that made the key.
struct SortedRule {
    std::string key, item;
    bool operator<(const SortedRule& o) const { return key < o.key; }
};

} // namespace

MRSData::MRSData() = default;

MRSData::~MRSData() = default;

void MRSData::fromString(const std::string& text) {
    if (!ObjectString::hasTag(text, kTagMRSReport)) {
        logDataNotice(ObjectString::wrongTagLine("an", "MRSData", text));
        return;
    }
    static const platform::NoDestructor<RepUtil> formatter;
    for (const auto& [key, value] : ObjectString::body(text, kTagMRSReport).entries) {
        if (key == "id")
            id = value;
        else if (key == "title")
            title = value;
        else if (key == "lastUpdated")
            lastUpdated = value;
        else if (key == "type")
            type = formatter->strToIntDef(value, 0);
        else if (key == "ruleTextUnused")
            ruleTextUnused.fromString(value);
        else if (key == "ruleDefVec") {
            deleteRules();
            std::vector<SortedRule> sorted;
            for (const std::string& item : XVector(value).items) {
                RuleDefinition rule;
                rule.fromString(item);
                sorted.push_back({rule.ruleActionStr + rule.appliesToText() + "|" + item, item});
            }
            std::sort(sorted.begin(), sorted.end());
            for (SortedRule& s : sorted) {
                auto rule = std::make_unique<RuleDefinition>();
                rule->fromString(s.item);
                ruleDefVec.push_back(std::move(rule));
            }
        }
    }
}

} // namespace qv::reports
