#pragma once
namespace qv::reports {

// The vendors' contact texts the valuation reports print in their notices. They change
// when a vendor moves, so they live here and nowhere else.
namespace vendortext {

// ILS: the postal address between the company name and "All Rights Reserved - ILS".
inline constexpr const char* kIlsPostalAddress = "500 Commerce Drive, Suite 300, Columbus, OH 43215";

// C&S Marketing (NetValue and Home Value Explorer).
inline constexpr const char* kCnsName = "C&S Marketing";
inline constexpr const char* kCnsStreet = "1200 Market Street";
inline constexpr const char* kCnsCity = "Sacramento";
inline constexpr const char* kCnsState = "CA";
inline constexpr const char* kCnsZip = "95814";
inline constexpr const char* kCnsPhone = "(800) 555-0142";
inline constexpr const char* kCnsFax = "(916) 555-0143";
inline constexpr const char* kCnsEmail = "avm@csmarketing.example";
inline constexpr const char* kCnsWeb = "www.csmarketing.example";

} // namespace vendortext

} // namespace qv::reports
