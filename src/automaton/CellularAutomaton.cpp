/*
 * Runs the automaton as a scene component: set-up sizes a matrix and a texture to the screen's
 * shape, then each frame prepares the matrix, paints under the pointer, steps the column groups
 * and copies the cells into the texture. The matrix owns the elements, while the texture and its
 * pixel buffer are rebuilt from them each frame. Without a successful set-up there is no matrix,
 * and a frame does nothing.
 */
#include "automaton/CellularAutomaton.h"

#include <cmath>
#include <string>

#include "automaton/Elements/Element.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/jobs/JobSystem.h"

namespace Tessark {

using Elements::Element;
using Elements::ElementType;
using Engine::Color32;

void CellularAutomaton::SetUp() {
    int screenWidth = Engine::Screen::width(), screenHeight = Engine::Screen::height();
    if (screenWidth <= 0 || screenHeight <= 0) {
        Engine::Log::Error("CellularAutomaton: the screen has no size (" + std::to_string(screenWidth) + " x " +
                           std::to_string(screenHeight) + ")");
        return;
    }
    _screenHeight = GridHeight;
    // The height is fixed and the width follows the screen's shape: 1920 x 1080 gives 1.777 * 320
    // = 568.9, so 568 columns. A very narrow screen still gets one.
    _screenWidth = static_cast<int>(
        std::floor(static_cast<double>(screenWidth) / static_cast<double>(screenHeight) * GridHeight));
    if (_screenWidth < 1) _screenWidth = 1;

    _matrix = _seed ? std::make_unique<CellularMatrix>(_screenWidth, GridHeight, pixelSizeModifier, *_seed)
                    : std::make_unique<CellularMatrix>(_screenWidth, GridHeight, pixelSizeModifier);
    _matrix->GenerateShuffledIndexesForThreads(CellularMatrix::ParallelSafeGroupCount(_matrix->Width(), _threadCount));

    _texture = std::make_shared<Engine::Texture2D>(_screenWidth, _screenHeight);
    _texture->filterMode = Engine::FilterMode::Point;
    _sprite = Engine::Sprite::Create(_texture, {0.5f, 0.5f}, 100);
    _textArr.assign(static_cast<size_t>(_screenWidth) * _screenHeight, Color32{});
    if (_mainCam) _mainCam->orthographicSize = static_cast<float>(_screenHeight) / 100.f * 0.5f;
    if (_spriteRenderer) _spriteRenderer->sprite = _sprite;
}

// The order matters: regrouping can replace the group contexts, so the generators are seeded after
// it, and the column offset is drawn from the group count it leaves.
void CellularAutomaton::StepFrame() {
    if (!_matrix) return;
    CellularMatrix& matrix = *_matrix;
    matrix.BeginFrame();
    if (_useChunks) matrix.ResetChunks();

    matrix.UseChunks = _useChunks;
    matrix.ReshuffleXIndexes();
    matrix.ReshuffleThreadXIndexes(CellularMatrix::ParallelSafeGroupCount(matrix.Width(), _threadCount));
    matrix.CalculateAndSetThreadedXIndexOffset();
    matrix.SeedGroupGenerators();

    if (Engine::Input::GetMouseButton(0)) Paint();
    StepGroups(matrix, _jobs ? _jobs : &Engine::Jobs::JobSystem::Default(), !_useMultiThreading);
    Render();
}

// Groups of one parity may run at once; the other parity waits, because neighbouring groups can
// touch the same cells.
void CellularAutomaton::StepGroups(CellularMatrix& matrix, Engine::Jobs::JobSystem* jobs, bool sequential) {
    int groups = matrix.GroupCount();
    for (int parity = 0; parity < 2; ++parity) {
        if (sequential || !jobs || jobs->IsSequential()) {
            for (int g = parity; g < groups; g += 2) matrix.StepProvidedColumns(g);
        } else {
            // With 5 groups the even pass has 3 (0, 2, 4) and the odd pass 2 (1, 3). A single
            // group leaves the odd pass with none.
            int count = (groups - parity + 1) / 2;
            if (count > 0)
                jobs->ParallelFor(count, 1, [&matrix, parity](int i) { matrix.StepProvidedColumns(parity + 2 * i); });
        }
        // Elements retired in this pass are freed only once its groups have finished, since
        // another column may still hold a pointer to one during the pass.
        matrix.ReleaseRetired();
    }
}

void CellularAutomaton::Paint() {
    Engine::Vector2 pointer = Engine::Input::mousePosition();
    int x0 = static_cast<int>(pointer.x / static_cast<float>(Engine::Screen::width()) * static_cast<float>(_screenWidth));
    int y0 =
        static_cast<int>(pointer.y / static_cast<float>(Engine::Screen::height()) * static_cast<float>(_screenHeight));
    // The brush covers 12 x 12 pixels, from 6 before the pointer to 5 after it. Pixels outside the
    // grid and cells already of this type are left alone by the spawn call.
    for (int x = x0 - BrushHalfSize; x < x0 + BrushHalfSize; ++x)
        for (int y = y0 - BrushHalfSize; y < y0 + BrushHalfSize; ++y) _matrix->SpawnElementByPixel(x, y, _elementType);
}

void CellularAutomaton::Render() {
    for (int y = 0; y < _screenHeight; ++y)
        for (int x = 0; x < _screenWidth; ++x) {
            Element* element = _matrix->GetElementByPixel(x, y);
            Color32 color{0, 0, 0, 0};
            if (element && element->elementType == ElementType::SAND)
                color = {255, 235, 4, 255};
            else if (element && element->elementType == ElementType::WATER)
                color = {0, 255, 255, 255};
            _textArr[static_cast<size_t>(ToFlat(x, y, _screenWidth))] = color;
        }
    _texture->SetPixels32(_textArr);
    _texture->Apply();
}

void CellularAutomaton::OnDestroy() {
    _textArr.clear();
    _textArr.shrink_to_fit();
    // The renderer is cleared only if it still shows this sprite, so one set by other code stays.
    if (_spriteRenderer && _spriteRenderer->sprite == _sprite) _spriteRenderer->sprite = nullptr;
    _sprite.reset();
    _texture.reset();
    _matrix.reset();
}

}  // namespace Tessark
