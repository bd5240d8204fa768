#pragma once
// The parts of the letter engine's state (PrintQVL): what one print call counts and
// where its records go, and the page state that the template commands set and read.
#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "xlib/Xmap.h"

namespace qv::letters {

// Letters counted and pages printed per paper size.
struct PaperCounts {
    int letterPageCount = 0, legalPageCount = 0;
    int numLetterSize = 0, numLegalSize = 0;
    XMap tplCountMap;
    // Paper size per template path found while counting (a failed open is LETTER).
    std::unordered_map<std::string, bool> tplIsLegal;
};

// The caller's buffer and the output records written into it so far.
struct RecordWriter {
    char* buffer = nullptr;
    unsigned int bufferPos = 0;
    unsigned int bufferSize = 16000000;
    int recordsWritten = 0;
    size_t docSize = 0; // the document's size that the too-big page shows
};

// One level of conditional blocks.
struct BlockLevel {
    bool inBlock = false;
    bool blockCond = false;
    bool inIfPart = false;
    bool inElsePart = false;
    bool textFldCond = false; // the last "TEXTFLD" condition
    void close() { inBlock = blockCond = inIfPart = inElsePart = false; }
};

// The block levels; the level stays 0.
struct BlockStack {
    static constexpr int kLevels = 20;
    int blockLevel = 0;
    std::array<BlockLevel, kLevels> levels{};
    BlockLevel& current() { return levels[blockLevel]; }
};

// Where "TEXTBLOCK" prints, and the block box around it.
struct BlockArea {
    double blockPos = 1.0, blockWidth = 6.5;
    double lastBlockPos = 0.0, lastBlockWidth = 0.0;
    double boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
    double blockMarginPct = 50, blockShadePct = 0;
};

// The column section ("COLSTART" to "COLEND").
struct Columns {
    static constexpr int kColumns = 26;
    double colStartY = 0.5;
    std::array<double, kColumns> colStops{}, colYPos{};
};

// Drawing settings, and the positions last given to "TABTO", "XPOS" and "YPOS".
struct PenState {
    double imageScale = 2.5;
    double lastTabTo = 0, lastXPos = 0, lastYPos = 0;
    double checkBoxMarginPct = 10;
    int penSize = 2;
    int checkStyle = 1;
};

} // namespace qv::letters
