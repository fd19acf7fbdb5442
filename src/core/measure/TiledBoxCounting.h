#pragma once

#include "measure/BoxCounting.h"
#include "measure/TiledCells.h"

// Box counting read straight from cells held in tiles, for clusters too big to copy.
namespace kelvane {

// The boxes that hold the cells, laid from the lower corner (minX, minY) of the cells' bounding
// box, the extent that box's longer side: CountBoxes of the cells moved to that corner, the same
// counts, series and fit. None (an empty counting) when there is no cell or the extent is wider
// than a 32-bit number. Boxes of up to 64 cells a side are counted within each box of 64 of that
// grid, its rows shifted together from the (at most four) tiles it crosses and folded side by
// side; larger ones from those boxes of 64 that hold a cell. Memory a few words a tile.
BoxCounting CountTiledBoxes(const TiledCells& cells);

}  // namespace kelvane
