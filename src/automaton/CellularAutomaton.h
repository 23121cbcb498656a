#pragma once
// The scene component of the object-per-cell automaton: it builds the matrix on its
// first frame, lets the pointer paint one element type, steps the column groups every
// frame in two parallel passes (even groups, then odd groups, waiting for each) and draws
// the grid into a texture of its own shown by a sprite.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "automaton/CellularMatrix.h"
#include "automaton/Elements/ElementType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/graphics/Texture.h"

namespace Tessark::Engine::Jobs {
class JobSystem;
}

namespace Tessark {

class CellularAutomaton : public Engine::Component {
public:
    static constexpr int GridHeight = 320;
    static constexpr int BrushHalfSize = 6;

    // Added to every moving element's velocity each step.
    static constexpr Engine::Vector2 gravity{0, -5};
    // Screen cells per matrix cell.
    static inline int pixelSizeModifier = 1;

    // Editor data of the scene.
    void SetRenderer(Engine::SpriteRenderer* renderer) { _spriteRenderer = renderer; }
    void SetCamera(Engine::Camera* camera) { _mainCam = camera; }
    void SetElementType(Elements::ElementType type) { _elementType = type; }
    void SetUseChunks(bool useChunks) { _useChunks = useChunks; }
    void SetUseMultiThreading(bool on) { _useMultiThreading = on; }
    void SetThreadCount(int count) { _threadCount = count; }
    // Seeds the matrix's generators; without one they are seeded from the clock.
    void SetSeed(uint64_t seed) { _seed = seed; }
    // The worker threads of the passes (the program-wide job system by default).
    void SetJobSystem(Engine::Jobs::JobSystem* jobs) { _jobs = jobs; }

    CellularMatrix* Matrix() const { return _matrix.get(); }
    const std::shared_ptr<Engine::Texture2D>& Texture() const { return _texture; }
    const std::shared_ptr<Engine::Sprite>& GetSprite() const { return _sprite; }
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }

    static int ToFlat(int x, int y, int width) { return x + y * width; }

    // The first-frame set-up and one frame's work, as the frame loop runs them.
    void SetUp();
    void StepFrame();
    // Steps every group of the matrix, even groups then odd groups; a pass runs on the
    // job system's workers unless sequential is set.
    static void StepGroups(CellularMatrix& matrix, Engine::Jobs::JobSystem* jobs, bool sequential);

protected:
    void Start() override { SetUp(); }
    void Update() override { StepFrame(); }
    void OnDestroy() override;

private:
    void Paint();
    void Render();

    Engine::SpriteRenderer* _spriteRenderer = nullptr;
    Engine::Camera* _mainCam = nullptr;
    Elements::ElementType _elementType = Elements::ElementType::SAND;
    bool _useChunks = true;
    std::unique_ptr<CellularMatrix> _matrix;
    bool _useMultiThreading = true;
    int _threadCount = 24;
    std::optional<uint64_t> _seed;
    Engine::Jobs::JobSystem* _jobs = nullptr;
    std::shared_ptr<Engine::Texture2D> _texture;
    std::shared_ptr<Engine::Sprite> _sprite;
    std::vector<Engine::Color32> _textArr;
    int _screenWidth = 0;
    int _screenHeight = 0;
};

}  // namespace Tessark
