#pragma once
// The invisible analytics markers of the early pieces: progress markers "Cube1" … "Cube6" across
// the course at even steps, and death-zone markers below it that a falling ball passes through:
// "text5" under the early part, "text4" under the later part, and around a turntable "text1"
// (under the disc), "text2" (under the run leaving it) and "text3" (under the module after that).
#include <vector>

#include "tools/levelgen/centreline.h"
#include "tools/levelgen/course_plan.h"
#include "tools/levelgen/nodes.h"

namespace levelgen {

// Pieces up to this number carry the progress and early/late death markers.
constexpr int kMarkedPieces = 3;
// Pieces up to this number with a turntable carry its death markers.
constexpr int kMarkedTurntablePieces = 20;

// "Markers"; empty on later pieces.
Json buildMarkers(const PiecePlan& plan, const std::vector<PathSample>& samples);

}  // namespace levelgen
