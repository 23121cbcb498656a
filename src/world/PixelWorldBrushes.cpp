// The brush step of the world component: the line brush, the eraser, the spout stamp and
// the weapon stamps, writing straight into the main world's buffer between steps.
#include <cmath>

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "world/Brushes/LineUtil.h"
#include "world/PixelWorld.h"

namespace Tessark {
using namespace Simulator;
using Engine::Input;
using Engine::KeyCode;

// Walks the square of side 2r+1 and passes on the offsets whose distance from the centre is at
// most r. r = 0 gives just (0,0), r = 1 gives 5 offsets and r = 2 gives 13, since (2,1) lies about
// 2.24 away. A negative r calls f not once, which is why callers clamp the brush size to 0.
template <class F>
void PixelWorld::ForEachDiscOffset(int r, F&& f) const {
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
            if (std::sqrt(static_cast<float>(dx * dx + dy * dy)) > static_cast<float>(r)) continue;
            f(int2{dx, dy});
        }
}

// Runs one handler per call. The eraser flag wins over the selected material, and nothing touches
// the pixel buffer until the simulator is built.
void PixelWorld::HandleBrush() {
    if (!CanDraw || !_simulator.IsBuilt()) return;
    const int2 p = MousePosToPixelWorld();
    if (_isClearBrush)
        HandleClearBrush(p);
    else if (_createId == Id(PixelMaterialId::Spout))
        HandleSpoutStamp(p);
    else if (IsWeapon(_createId))
        HandleWeaponStamp(p);
    else
        HandleLineBrush(p);
}

// The flag drops before the event goes out, so a listener that ends up here again does not raise
// it a second time.
void PixelWorld::RaisePlayNewElement() {
    if (!_isPlayNewElement) return;
    _isPlayNewElement = false;
    onPlayNewElement.Invoke();
}

// The map holds member function pointers of the audio manager, keyed by material id. The result
// tells whether the material has such a sound.
bool PixelWorld::PlayUniqueDrawSound(int materialId) {
    auto it = _uniqueDrawBushEntitySoundFunctionMap.find(materialId);
    if (it == _uniqueDrawBushEntitySoundFunctionMap.end()) return false;
    (_audioManager->*(it->second))();
    return true;
}

// Handles press, drag and release in that order within one call, so the press step already draws
// its first disc. _isDragging says that a press began off the UI; IsDrawing says that the stroke
// has reached the draw zone.
void PixelWorld::HandleLineBrush(int2 p) {
    if (Input::touchCount() > 1) return;
    _lookupPixelX = p.x;
    _lookupPixelY = p.y;

    if (Input::GetMouseButtonDown(0) && !_isDragging && !_gameUI->IsPointerOverUIElement()) {
        _isDragging = true;
        if (DrawZoneValid(p.x, p.y)) {
            _lastPos = p;
            IsDrawing = true;
        } else {
            IsDrawing = false;
        }
        // Materials with a sound of their own get it from PlayUniqueDrawSound on each drag step,
        // so the brush sound is not started for them.
        if (!_uniqueDrawBushEntitySoundFunctionMap.contains(_createId)) {
            _audioManager->SwitchBrushSound(_createId);
            _audioManager->StartBrushVolume();
        }
    }

    if (_isDragging && DrawZoneValid(p.x, p.y)) {
        // A press outside the draw zone leaves _lastPos at an older point. Restarting it here
        // keeps the first step inside the zone from drawing a line from there.
        if (!IsDrawing) _lastPos = p;
        int r = _gameUI->BrushSize();
        SimRandom generator = SimRandom::CreateFromIndex(GetRandomSeed());
        const bool isLightning = _createId == Id(PixelMaterialId::Lightning);
        if (isLightning) {
            _audioManager->PlayLightning();
            _vibration->VibrateLight();
            // Radius 0 leaves a single offset, so lightning is one thin line whatever the brush
            // size.
            r = 0;
        } else {
            PlayUniqueDrawSound(_createId);
        }
        // As a replacer the brush also overwrites cells of other materials; otherwise it fills
        // empty ones only.
        const bool replacer = Input::GetKey(KeyCode::F) || _createId == Id(PixelMaterialId::Blackhole);
        const float intensity = _gameUI->BrushIntensity();
        int count = 0;
        // Every offset of the disc draws its own line from the last point to the current one, so a
        // fast pointer leaves no gaps. The random draw is made per offset, not per cell: at low
        // intensity whole lines drop out. All lines share one generator, passed by reference, so
        // the numbers run on from line to line.
        ForEachDiscOffset(std::max(r, 0), [&](int2 d) {
            if (generator.NextFloat() <= intensity)
                count += CreatePixelLine(_lastPos + d, p + d, _createId, generator, replacer);
        });
        _lastPos = p;
        if (!isLightning) _audioManager->PlayDrawVibrate();
        IsDrawing = true;
        // The count can be 0, for example when the pointer rests on cells that are already filled.
        onSpawnElement.Invoke(_createId, count);
    }

    if (Input::GetMouseButtonUp(0) && IsDrawing) {
        _isDragging = false;
        IsDrawing = false;
        _audioManager->StopBrushVolume();
        RaisePlayNewElement();
    }
}

// Erases along the same disc of lines as the line brush, but without intensity, sounds or events.
// The drag begins only when the press itself is in the draw zone, and that press sets _lastPos.
void PixelWorld::HandleClearBrush(int2 p) {
    _lookupPixelX = p.x;
    _lookupPixelY = p.y;
    if (Input::GetMouseButtonDown(0) && !_isDragging && !_gameUI->IsPointerOverUIElement() &&
        DrawZoneValid(p.x, p.y)) {
        _isDragging = true;
        _lastPos = p;
    }
    if (_isDragging && DrawZoneValid(p.x, p.y)) {
        // DeletePixelLine takes the generator and the id without using them.
        SimRandom unused;
        ForEachDiscOffset(std::max(_gameUI->BrushSize(), 0),
                          [&](int2 d) { DeletePixelLine(_lastPos + d, p + d, 0, unused); });
        _lastPos = p;
    }
    if (Input::GetMouseButtonUp(0)) _isDragging = false;
}

// Shared end of both stamps. It is called on every step, and acts only on a release that follows a
// press which set IsDrawing.
void PixelWorld::EndStamp() {
    if (!Input::GetMouseButtonUp(0) || !IsDrawing) return;
    IsDrawing = false;
    RaisePlayNewElement();
}

// Places one stamp per press; holding the button adds nothing. RaisePlayNewElement runs at the
// press here, while strokes and spouts reach it on release.
void PixelWorld::HandleWeaponStamp(int2 p) {
    if (Input::GetMouseButtonDown(0) && !_gameUI->IsPointerOverUIElement() && DrawZoneValid(p.x, p.y)) {
        IsDrawing = true;
        RaisePlayNewElement();
        SimRandom generator = SimRandom::CreateFromIndex(GetRandomSeed());
        std::vector<Brushes::PixelColorData> shape;
        // These three start from a single coloured cell at the pointer. The other weapons get a
        // list of positions and colours from the shape factory.
        switch (static_cast<PixelMaterialId>(_createId)) {
            case PixelMaterialId::Tornado: shape = {{p, Color32{128, 128, 128, 255}}}; break;
            case PixelMaterialId::Tsunami: shape = {{p, Color32{0, 0, 255, 255}}}; break;
            case PixelMaterialId::Earthquake: shape = {{p, Color32{150, 75, 0, 255}}}; break;
            default: shape = _shapeFactory->GetWeaponMapData(_createId, p); break;
        }
        std::span<Pixel> buffer = _simulator.PixelBuffer();
        for (const auto& cell : shape) {
            if (!InBounds(cell.pos.x, cell.pos.y)) continue;
            Pixel& target = buffer[static_cast<size_t>(ToFlat(cell.pos.x, cell.pos.y))];
            // Occupied cells stay as they are, so the shape fills only the free space around them.
            if (!target.IsEmpty()) continue;
            Pixel made = _pixelFactory.CreatePixel(cell.pos.x, cell.pos.y, _createId, generator);
            made.requireSimulation = 1;
            made.SetColor(cell.color.r, cell.color.g, cell.color.b);
            target = made;
        }
        _vibration->VibrateMedium();
        // A stamp reports 1 however many cells it filled, unlike the line brush, which reports its
        // cell count.
        onSpawnElement.Invoke(_createId, 1);
    }
    EndStamp();
}

// Stamps a 7 by 7 block whose cells remember the material chosen for the spout. Cells beyond the
// world's edge are skipped one by one, so at a corner 16 of the 49 remain.
void PixelWorld::HandleSpoutStamp(int2 p) {
    if (Input::GetMouseButtonDown(0) && _spoutSpawnId != Id(PixelMaterialId::Empty) &&
        !_gameUI->IsPointerOverUIElement()) {
        IsDrawing = true;
        // White stands in when the chosen material is unknown or has no colours.
        Color32 c{255, 255, 255, 255};
        if (_pixelFactory.HasMaterial(_spoutSpawnId) && !_pixelFactory.Material(_spoutSpawnId).colors.empty())
            c = _pixelFactory.Material(_spoutSpawnId).colors.front();
        else
            Engine::Log::Error("PixelWorld: spout material " + std::to_string(_spoutSpawnId) + " has no colour");
        // The inside is the ring colour at 80 percent, rounded down: 200 becomes 160 and 101
        // becomes 80. Alpha is kept.
        const Color32 inner{static_cast<uint8_t>(std::floor(0.8 * c.r)), static_cast<uint8_t>(std::floor(0.8 * c.g)),
                            static_cast<uint8_t>(std::floor(0.8 * c.b)), c.a};
        SimRandom generator = SimRandom::CreateFromIndex(GetRandomSeed());
        std::span<Pixel> buffer = _simulator.PixelBuffer();
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy) {
                const int x = p.x + dx, y = p.y + dy;
                if (!InBounds(x, y)) continue;
                Pixel& target = buffer[static_cast<size_t>(ToFlat(x, y))];
                if (!target.IsEmpty()) continue;
                Pixel made = _pixelFactory.CreatePixel(x, y, PixelMaterialId::Spout, generator);
                made.spoutElement = static_cast<int16_t>(_spoutSpawnId);
                // The ring is the outermost 24 cells, leaving a darker 5 by 5 core.
                const bool ring = dx == -3 || dx == 3 || dy == -3 || dy == 3;
                made.SetColor(ring ? c : inner);
                target = made;
            }
        _vibration->VibrateSuperLight();
    }
    EndStamp();
}

// Fills the path cell by cell and returns how many path cells it wrote; the second cell of a
// person is not counted. An unknown material or an unbuilt simulator gives 0.
int PixelWorld::CreatePixelLine(int2 startPixel, int2 endPixel, int materialId, SimRandom& rnd, bool isReplacer) {
    if (!_pixelFactory.HasMaterial(materialId) || !_simulator.IsBuilt()) return 0;
    std::span<Pixel> buffer = _simulator.PixelBuffer();
    int count = 0;
    const int human = Id(PixelMaterialId::Human);
    for (const int2 c : Brushes::LineUtil::GetPath(startPixel, endPixel)) {
        if (!InBounds(c.x, c.y)) continue;
        const Pixel current = buffer[static_cast<size_t>(ToFlat(c.x, c.y))];
        // Even a replacer skips cells that already hold this material, so drawing over them does
        // not create them anew.
        if (!(current.IsEmpty() || (isReplacer && current.materialId != materialId))) continue;

        Pixel cell = _pixelFactory.CreatePixel(c.x, c.y, materialId, rnd);
        if (materialId == human) {
            // A person is two cells: a body with a head on top.
            const Color32 humanColor = cell.GetColor();
            // The lower neighbour is tried first. For a path cell (5,5), a free (5,4) takes the
            // body and (5,5) becomes the head; otherwise a free (5,6) takes the head and (5,5)
            // becomes the body. In both cases the head wears the colour read from the human cell
            // before it was changed.
            const bool belowEmpty = InBounds(c.x, c.y - 1) && GetPixel(c.x, c.y - 1).IsEmpty();
            if (belowEmpty) {
                Pixel body = _pixelFactory.CreatePixel(c.x, c.y - 1, PixelMaterialId::Body, rnd);
                UpdatePixel(body);
                ChangePixel(cell, Id(PixelMaterialId::Head), true, rnd);
                cell.SetColor(humanColor.r, humanColor.g, humanColor.b);
            } else if (InBounds(c.x, c.y + 1) && GetPixel(c.x, c.y + 1).IsEmpty()) {
                Pixel head = _pixelFactory.CreatePixel(c.x, c.y + 1, PixelMaterialId::Head, rnd);
                head.SetColor(humanColor.r, humanColor.g, humanColor.b);
                UpdatePixel(head);
                ChangePixel(cell, Id(PixelMaterialId::Body), true, rnd);
            } else {
                ClearPixel(cell);
            }
        }
        cell.requireSimulation = 1;
        // cell is a local copy, so the changes above reach the world only through this write. The
        // partner cell went in separately through UpdatePixel.
        buffer[static_cast<size_t>(ToFlat(c.x, c.y))] = cell;
        ++count;
    }
    return count;
}

// Empties each cell of the path inside the world, whatever it holds.
void PixelWorld::DeletePixelLine(int2 startPixel, int2 endPixel, int, SimRandom&) {
    if (!_simulator.IsBuilt()) return;
    std::span<Pixel> buffer = _simulator.PixelBuffer();
    for (const int2 c : Brushes::LineUtil::GetPath(startPixel, endPixel))
        if (InBounds(c.x, c.y)) buffer[static_cast<size_t>(ToFlat(c.x, c.y))] = PixelFactory::CreateEmpty(c.x, c.y);
}

// Fills free cells by the same rules as a weapon stamp, but at a point given by the caller. It
// reads no input and leaves IsDrawing and the spawn event alone.
void PixelWorld::SpawnNuke(int2 point) {
    if (!_simulator.IsBuilt()) return;
    SimRandom generator = SimRandom::CreateFromIndex(GetRandomSeed());
    std::span<Pixel> buffer = _simulator.PixelBuffer();
    for (const auto& cell : _shapeFactory->GetNukeMapData(point)) {
        if (!InBounds(cell.pos.x, cell.pos.y)) continue;
        Pixel& target = buffer[static_cast<size_t>(ToFlat(cell.pos.x, cell.pos.y))];
        if (!target.IsEmpty()) continue;
        Pixel made = _pixelFactory.CreatePixel(cell.pos.x, cell.pos.y, PixelMaterialId::Nuke, generator);
        made.requireSimulation = 1;
        made.SetColor(cell.color.r, cell.color.g, cell.color.b);
        target = made;
    }
    _vibration->VibrateMedium();
}

}  // namespace Tessark
