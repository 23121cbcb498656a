#pragma once
// The automaton's grid: one element reference per cell (the shared empty cell where
// nothing is), 32 x 32 activity chunks, the shuffled column groups that the two parallel
// passes step and the frame's column offset. It owns every element in it and frees the
// ones that leave it after each pass.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "automaton/Elements/ElementType.h"
#include "automaton/Elements/StepContext.h"
#include "automaton/Util/Chunk.h"
#include "automaton/Util/SeededRandom.h"

namespace Tessark {

namespace Elements {
class Element;
}

class CellularMatrix {
public:
    // Farthest column from its own that one element's step reads or writes: a liquid's
    // dispersion scan of up to dispersion rate + 2 columns past the next one, plus the
    // heat it may hand to the cells around where it lands.
    static constexpr int ElementReach = 9;
    // Groups of this width or more keep two groups of one parity, with a group between
    // them, out of each other's reach.
    static constexpr int MinParallelGroupWidth = 2 * ElementReach + 1;

    CellularMatrix(int width, int height, int pixelSizeModifier);
    CellularMatrix(int width, int height, int pixelSizeModifier, uint64_t seed);
    ~CellularMatrix();
    CellularMatrix(const CellularMatrix&) = delete;
    CellularMatrix& operator=(const CellularMatrix&) = delete;

    int Width() const { return _innerArraySize; }
    int Height() const { return _outerArraySize; }
    bool UseChunks = true;

    // Frame parity and the 0..3 frame counter the elements compare with.
    bool StepParity() const { return _stepped; }
    int FrameCount() const { return _frameCount; }
    // Flips the parity and advances the frame counter.
    void BeginFrame();

    int ToMatrix(int v) const;
    bool IsInBounds(int x, int y) const { return x >= 0 && x < _innerArraySize && y >= 0 && y < _outerArraySize; }
    Elements::Element* GetElement(int x, int y) const;
    Elements::Element* GetElement(float x, float y) const;
    Elements::Element* GetElementByPixel(int pixelX, int pixelY) const;
    // Stores the element and gives it the cell's coordinates; false (nothing stored) outside.
    bool SetElementAtIndex(int x, int y, Elements::Element* element);

    Elements::Element* SpawnElementByPixel(int pixelX, int pixelY, Elements::ElementType type);
    Elements::Element* SpawnElementByMatrix(int x, int y, Elements::ElementType type);
    Elements::Element* SpawnElementByMatrix(int x, int y, Elements::ElementType type, Elements::StepContext& context);

    void GenerateShuffledIndexesForThreads(int threadCount);
    void ReshuffleXIndexes();
    void ReShuffleXIndexes() { ReshuffleXIndexes(); }
    void ReshuffleThreadXIndexes(int numThreads);
    void CalculateAndSetThreadedXIndexOffset();
    int CalculateIndexWithOffset(int x) const;
    std::span<const int> GetShuffleXIndexes() const { return _shuffleXIndexes; }
    int GroupCount() const { return static_cast<int>(_shuffleXIndexesForThreads.size()); }
    std::span<const int> GetGroupColumns(int group) const { return _shuffleXIndexesForThreads.at(group); }
    int ThreadedIndexOffset() const { return _threadedIndexOffset; }
    // The number of groups to run, at most the one asked for, that keeps groups of one
    // parity apart and pairs the groups across the wrapped column offset by parity: even,
    // or 1 for a grid too narrow for two.
    static int ParallelSafeGroupCount(int width, int requested);

    // Gives every group's generator this frame's seed (from the matrix seed, the frame
    // number and the group), so a frame does not depend on which worker ran which group.
    void SeedGroupGenerators();

    void ResetChunks();
    void ReportToChunkActive(const Elements::Element* element);
    void ReportToChunkActive(int x, int y);
    Util::Chunk* GetChunkAtCoordinates(int x, int y) const;
    Util::Chunk* GetChunkForElement(const Elements::Element* element) const;
    bool GetElementShouldStepInChunk(const Elements::Element* element) const;
    int ChunkColumns() const { return _chunkColumns; }
    int ChunkRows() const { return _chunkRows; }

    void StepProvidedColumns(int colIndex);
    void StepProvidedRows(int minRow, int maxRow);
    // Frees the elements that left the grid during the last pass. Main thread only.
    void ReleaseRetired();
    static int DistanceBetweenTwoPoints(int x1, int y1, int x2, int y2);

    template <class T>
    void Shuffle(std::vector<T>& list) { ShuffleSpan(std::span<T>(list)); }
    template <class T>
    void ShuffleSpan(std::span<T> items) {
        for (size_t n = items.size(); n > 1; --n) {
            size_t k = static_cast<size_t>(rng.Next(static_cast<int>(n)));
            std::swap(items[k], items[n - 1]);
        }
    }

    Elements::StepContext& MainContext() { return _mainContext; }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * _innerArraySize + x; }

    int _innerArraySize;
    int _outerArraySize;
    int _pixelSizeModifier;
    bool _stepped = false;
    int _frameCount = 0;
    uint32_t _stepSeed;
    uint32_t _frameNumber = 0;
    std::vector<Elements::Element*> matrix;
    int _chunkColumns, _chunkRows;
    std::unique_ptr<Util::Chunk[]> _chunks;
    std::vector<int> _shuffleXIndexes;
    std::vector<std::vector<int>> _shuffleXIndexesForThreads;
    std::vector<Elements::StepContext> _groupContexts;
    int _threadedIndexOffset = 0;
    Util::SeededRandom rng;
    Elements::StepContext _mainContext;
};

}  // namespace Tessark
