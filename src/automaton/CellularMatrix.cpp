/*
 * Stores the grid of element pointers and drives its stepping, spawning and clean-up. Each frame
 * begins with BeginFrame, then the groups are reshuffled, offset and seeded, and
 * StepProvidedColumns steps one group with that group's own context. Elements removed during a
 * step go to the context's retired list and are deleted by ReleaseRetired once no step is running.
 * Activity chunks are marked by ReportToChunkActive and asked by elements whether they should
 * step.
 */
#include "automaton/CellularMatrix.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include "automaton/Elements/Element.h"
#include "automaton/Elements/ElementFactory.h"
#include "automaton/Elements/EmptyCell.h"
#include "engine/Log.h"

namespace Tessark {

using Elements::Element;
using Elements::ElementType;
using Elements::EmptyCell;
using Elements::StepContext;

namespace {

// A fixed integer mix with no state: the same input gives the same output, and close inputs such
// as successive frame numbers give very different seeds.
uint32_t WangHash(uint32_t s) {
    s = (s ^ 61u) ^ (s >> 16);
    s *= 9u;
    s ^= s >> 4;
    s *= 0x27d4eb2du;
    s ^= s >> 15;
    return s;
}

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Bad sizes are logged and replaced by 1, which keeps the later divisions and array sizes valid.
int Positive(int value, const char* what) {
    if (value >= 1) return value;
    Engine::Log::Error(std::string("CellularMatrix: ") + what + " must be at least 1, was " + std::to_string(value));
    return 1;
}

}  // namespace

CellularMatrix::CellularMatrix(int width, int height, int pixelSizeModifier)
    : CellularMatrix(width, height, pixelSizeModifier, ClockSeed()) {}

// Both halves of the 64-bit seed go into the 32-bit step seed, so seeds that differ only in their
// upper half still lead to different hash input.
CellularMatrix::CellularMatrix(int width, int height, int pixelSizeModifier, uint64_t seed)
    : _pixelSizeModifier(Positive(pixelSizeModifier, "pixelSizeModifier")),
      _stepSeed(WangHash(static_cast<uint32_t>(seed) ^ WangHash(static_cast<uint32_t>(seed >> 32)))),
      rng(seed) {
    _innerArraySize = Positive(ToMatrix(width), "width");
    _outerArraySize = Positive(ToMatrix(height), "height");
    matrix.assign(static_cast<size_t>(_innerArraySize) * _outerArraySize, EmptyCell::GetInstance());
    // Rounds up so that a partial chunk covers the last columns: 568 columns need (568 + 31) / 32
    // = 18 chunks.
    _chunkColumns = (_innerArraySize + Util::Chunk::size - 1) / Util::Chunk::size;
    _chunkRows = (_outerArraySize + Util::Chunk::size - 1) / Util::Chunk::size;
    _chunks = std::make_unique<Util::Chunk[]>(static_cast<size_t>(_chunkColumns) * _chunkRows);
    _shuffleXIndexes.resize(_innerArraySize);
    for (int i = 0; i < _innerArraySize; ++i) _shuffleXIndexes[i] = i;
}

// An element must be either in the grid or on a retired list, not both, or it would be deleted
// twice. The empty cell is shared by many cells and is not the grid's to delete.
CellularMatrix::~CellularMatrix() {
    ReleaseRetired();
    for (Element* element : matrix)
        if (!element->IsEmptyCell()) delete element;
}

void CellularMatrix::BeginFrame() {
    _stepped = !_stepped;
    _frameCount = _frameCount == 3 ? 0 : _frameCount + 1;
}

// Floor keeps negative pixels outside the grid: with 2 pixels per cell, -1 becomes cell -1, where
// plain integer division would give 0.
int CellularMatrix::ToMatrix(int v) const {
    return static_cast<int>(std::floor(static_cast<double>(v) / _pixelSizeModifier));
}

Element* CellularMatrix::GetElement(int x, int y) const { return IsInBounds(x, y) ? matrix[Index(x, y)] : nullptr; }

Element* CellularMatrix::GetElement(float x, float y) const {
    return GetElement(static_cast<int>(x), static_cast<int>(y));
}

Element* CellularMatrix::GetElementByPixel(int pixelX, int pixelY) const {
    return GetElement(ToMatrix(pixelX), ToMatrix(pixelY));
}

// The previous occupant is neither freed nor retired; the caller must have moved it or must
// release it. The shared empty cell gets no coordinates, because it sits in many places at once.
bool CellularMatrix::SetElementAtIndex(int x, int y, Element* element) {
    if (!IsInBounds(x, y)) return false;
    // Every cell holds an element; a missing one is the empty cell.
    if (!element) element = EmptyCell::GetInstance();
    matrix[Index(x, y)] = element;
    if (!element->IsEmptyCell()) element->SetCoordinatesByMatrix(x, y);
    return true;
}

Element* CellularMatrix::SpawnElementByPixel(int pixelX, int pixelY, ElementType type) {
    return SpawnElementByMatrix(ToMatrix(pixelX), ToMatrix(pixelY), type);
}

// For use on the main thread between passes: the replaced element is deleted before this returns,
// so pointers to it become invalid.
Element* CellularMatrix::SpawnElementByMatrix(int x, int y, ElementType type) {
    Element* made = SpawnElementByMatrix(x, y, type, _mainContext);
    _mainContext.ReleaseRetired();
    return made;
}

Element* CellularMatrix::SpawnElementByMatrix(int x, int y, ElementType type, StepContext& context) {
    if (!IsInBounds(x, y)) return nullptr;
    try {
        Element* current = matrix[Index(x, y)];
        if (current->elementType == type) return nullptr;
        // The occupant retires into the caller's context before the cell is overwritten. If
        // creation then fails, the cell keeps what Die put there.
        if (!current->IsEmptyCell()) current->Die(*this, context);
        Element* made = Elements::ElementFactory::CreateElementByMatrix(type, x, y, *this, context.random);
        if (!made) return nullptr;
        SetElementAtIndex(x, y, made);
        ReportToChunkActive(x, y);
        return made;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("CellularMatrix: spawning failed: ") + e.what());
        return nullptr;
    }
}

// Replaces the group contexts as well as the columns, so it must not run during a pass, and
// SeedGroupGenerators has to follow before the next one.
void CellularMatrix::GenerateShuffledIndexesForThreads(int threadCount) {
    if (threadCount < 1 || threadCount > _innerArraySize) {
        Engine::Log::Error("CellularMatrix: " + std::to_string(threadCount) + " column groups do not fit " +
                           std::to_string(_innerArraySize) + " columns");
        threadCount = std::clamp(threadCount, 1, _innerArraySize);
    }
    // 568 columns in 24 groups give a size of 23. The c + 1 puts columns 0 to 21 in group 0 and 22
    // to 44 in group 1; the cap gives the remainder to the last group, which holds 528 to 567.
    int groupSize = _innerArraySize / threadCount;
    _shuffleXIndexesForThreads.assign(threadCount, {});
    for (int c = 0; c < _innerArraySize; ++c)
        _shuffleXIndexesForThreads[std::min(threadCount - 1, (c + 1) / groupSize)].push_back(c);
    for (auto& group : _shuffleXIndexesForThreads) Shuffle(group);

    _groupContexts.clear();
    _groupContexts.resize(threadCount);
    // Room for one retirement per cell of the group, plus a few, keeps the list from growing in
    // the middle of ordinary steps.
    for (int g = 0; g < threadCount; ++g)
        _groupContexts[g].retired.reserve(_shuffleXIndexesForThreads[g].size() * _outerArraySize + 16);
}

void CellularMatrix::ReshuffleXIndexes() { Shuffle(_shuffleXIndexes); }

// While the count stays the same, each group keeps its columns and only their order changes.
void CellularMatrix::ReshuffleThreadXIndexes(int numThreads) {
    if (GroupCount() != numThreads) {
        GenerateShuffledIndexesForThreads(numThreads);
        return;
    }
    for (auto& group : _shuffleXIndexesForThreads) Shuffle(group);
}

// The offset spans up to about one group width, which moves the group borders from frame to frame.
// With 568 columns and 24 groups it is at most 23.
void CellularMatrix::CalculateAndSetThreadedXIndexOffset() {
    int groups = std::max(1, GroupCount());
    _threadedIndexOffset =
        static_cast<int>(rng.NextDouble() * (static_cast<double>(_innerArraySize) / static_cast<double>(groups)));
}

// One subtraction is enough, as the offset is no larger than the grid: column 560 with offset 20
// becomes 580 - 568 = 12.
int CellularMatrix::CalculateIndexWithOffset(int x) const {
    int shifted = x + _threadedIndexOffset;
    return shifted >= _innerArraySize ? shifted - _innerArraySize : shifted;
}

// With 24 requested, width 568 allows 568 / 19 = 29 and yields 24; width 100 allows 5 and yields
// 4; width 37 allows 1 and falls back to a single group.
int CellularMatrix::ParallelSafeGroupCount(int width, int requested) {
    int groups = std::min(std::max(requested, 1), width / MinParallelGroupWidth);
    groups -= groups % 2;
    return groups >= 2 ? groups : 1;
}

// Call once per frame, after the groups are built: each call advances the frame number and so
// changes the random sequences.
void CellularMatrix::SeedGroupGenerators() {
    ++_frameNumber;
    uint32_t frameSeed = WangHash(_stepSeed ^ WangHash(_frameNumber));
    for (size_t g = 0; g < _groupContexts.size(); ++g)
        _groupContexts[g].random.SetState(WangHash(frameSeed + static_cast<uint32_t>(g) + 62u));
}

void CellularMatrix::ResetChunks() {
    for (int i = 0, n = _chunkColumns * _chunkRows; i < n; ++i) _chunks[i].ShiftShouldStepAndReset();
}

void CellularMatrix::ReportToChunkActive(const Element* element) {
    ReportToChunkActive(element->GetMatrixX(), element->GetMatrixY());
}

// A change at a chunk's edge can set off cells across it, so the adjoining chunk is marked too: x
// = 31 also marks the chunk of x = 32, and x = 64 that of x = 63. Marks past the grid's far edge
// find no chunk and are dropped.
void CellularMatrix::ReportToChunkActive(int x, int y) {
    if (x < 0 || y < 0 || !UseChunks || !IsInBounds(x, y)) return;
    constexpr int size = Util::Chunk::size;
    auto mark = [this](int cx, int cy) {
        if (Util::Chunk* chunk = GetChunkAtCoordinates(cx, cy)) chunk->SetShouldStepNextFrame(true);
    };
    mark(x, y);
    if (x % size == 0 && x > 0) mark(x - 1, y);
    if (x % size == size - 1) mark(x + 1, y);
    if (y % size == 0 && y > 0) mark(x, y - 1);
    if (y % size == size - 1) mark(x, y + 1);
}

Util::Chunk* CellularMatrix::GetChunkAtCoordinates(int x, int y) const {
    if (x < 0 || y < 0) return nullptr;
    int cx = x / Util::Chunk::size, cy = y / Util::Chunk::size;
    if (cx >= _chunkColumns || cy >= _chunkRows) return nullptr;
    return &_chunks[static_cast<size_t>(cy) * _chunkColumns + cx];
}

Util::Chunk* CellularMatrix::GetChunkForElement(const Element* element) const {
    return GetChunkAtCoordinates(element->GetMatrixX(), element->GetMatrixY());
}

bool CellularMatrix::GetElementShouldStepInChunk(const Element* element) const {
    // With chunks off every element steps, whatever the flags were left at.
    if (!UseChunks) return true;
    Util::Chunk* chunk = GetChunkForElement(element);
    return chunk && chunk->GetShouldStep();
}

// Rows run from the bottom up, and the shuffled column order avoids favouring one side. The cell
// is read anew for each step because earlier steps may have moved its element.
void CellularMatrix::StepProvidedColumns(int colIndex) {
    if (colIndex < 0 || colIndex >= GroupCount()) return;
    StepContext& context = _groupContexts[colIndex];
    const std::vector<int>& columns = _shuffleXIndexesForThreads[colIndex];
    for (int row = 0; row < _outerArraySize; ++row)
        for (int c : columns) matrix[Index(CalculateIndexWithOffset(c), row)]->Step(*this, context);
}

void CellularMatrix::StepProvidedRows(int minRow, int maxRow) {
    // Clamping accepts a band larger than the grid: rows -5 to 1000 of a 320-row grid become 0 to
    // 319, as maxRow is exclusive.
    minRow = std::max(minRow, 0);
    maxRow = std::min(maxRow, _outerArraySize);
    for (int row = minRow; row < maxRow; ++row)
        for (size_t i = 0; i < _shuffleXIndexes.size(); ++i)
            matrix[Index(static_cast<int>(i), row)]->Step(*this, _mainContext);
    _mainContext.ReleaseRetired();
}

void CellularMatrix::ReleaseRetired() {
    for (auto& context : _groupContexts) context.ReleaseRetired();
    _mainContext.ReleaseRetired();
}

// Works in double so that large coordinate differences do not overflow, and rounds up: (0, 0) to
// (1, 1) is 1.41, so 2.
int CellularMatrix::DistanceBetweenTwoPoints(int x1, int y1, int x2, int y2) {
    double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    return static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy)));
}

}  // namespace Tessark
