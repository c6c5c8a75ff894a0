#pragma once
// Where the cells of the thumbnail strip lie: the one layout every reader and
// writer of a strip places its cells by.

#include <cstdint>

namespace modThumbnails {

constexpr int32_t CellSize = 90;    // a thumbnail is CellSize x CellSize pixels
constexpr int32_t CellsPerRow = 10; // cells per row of the strip
// A surface is at most 32,767 pixels high: the strip's rows of 10 cells go
// down to 364 rows (3,640 cells, the most any strip held before), and further
// cells fill blocks of that shape to the right. A strip of up to 3,640 cells
// is thus laid out as ever, and a longer one keeps its first 3,640 cells
// where every strip has them.
constexpr int32_t RowsPerBlock = 364;
constexpr int32_t CellsPerBlock = CellsPerRow * RowsPerBlock;

// Top-left corner of strip cell Cell (from 1).
inline void CellPos(int32_t Cell, int32_t& X, int32_t& Y)
{
    const int32_t block = (Cell - 1) / CellsPerBlock, inBlock = (Cell - 1) % CellsPerBlock;
    X = block * CellsPerRow * CellSize + (inBlock % CellsPerRow) * CellSize;
    Y = (inBlock / CellsPerRow) * CellSize;
}

} // namespace modThumbnails
