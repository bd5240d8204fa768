#pragma once
// XUtils: the library's utility holder; it has no members and no operations. One
// instance lives from load to unload.
class XUtils {};

extern XUtils xUtils;
