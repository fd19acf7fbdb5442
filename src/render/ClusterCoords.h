#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "encode/SafeFileWriter.h"
#include "measure/ClusterMeasure.h"

// The stuck particles as kelvane-render dla writes them (--coords, --coords-csv), and as the page
// downloads them: the same bytes from both.
namespace kelvane::render {

// "x y" a line, in the order they stuck: an XY data file the xy command plots.
std::string CoordsText(std::span<const LatticePoint> stuck);

// "order,x,y,steps" and a line a particle: its order from 1, its lattice point and the steps of
// the walker that stuck there (walkerSteps, one a particle).
std::string CoordsCsv(std::span<const LatticePoint> stuck,
                      std::span<const std::int64_t> walkerSteps);

// The same bytes written to path as WriteFileReplacing writes a file (whole, or the old file
// left as it was), a piece of CoordsPieceBytes at a time: at 10^8 particles the text is more
// than a gigabyte, which is never held whole.
inline constexpr std::size_t CoordsPieceBytes = 64 * 1024;
void SaveCoordsText(const std::string& path, std::span<const LatticePoint> stuck,
                    WriteFunction write = nullptr);
void SaveCoordsCsv(const std::string& path, std::span<const LatticePoint> stuck,
                   std::span<const std::int64_t> walkerSteps, WriteFunction write = nullptr);

}  // namespace kelvane::render
