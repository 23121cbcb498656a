#pragma once
// The cell record every world is made of, the small vector types the simulation uses, and
// the 8-bit colour. A cell is always copied and written back whole; its layout is fixed
// (64 bytes, fields in this order) because the world-save format names every field.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Tessark::Simulator {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};

struct int2 {
    int x = 0, y = 0;
    friend bool operator==(const int2&, const int2&) = default;
    int2 operator+(int2 o) const { return {x + o.x, y + o.y}; }
};

// Unsigned 16-bit position pair; a negative coordinate wraps to near 65535 and so reads
// as the border cell in every grid.
struct ushort2 {
    uint16_t x = 0, y = 0;
    ushort2() = default;
    ushort2(int px, int py) : x(static_cast<uint16_t>(px)), y(static_cast<uint16_t>(py)) {}
    friend bool operator==(const ushort2&, const ushort2&) = default;
};

struct Pixel {
    int32_t x;
    int32_t y;
    int32_t lifeTime;
    uint8_t growStep;
    int16_t spoutElement;
    float temperature;
    float electricCharge;
    float electricChargeCooldown;
    int32_t burnLifetime;
    int32_t materialId;
    uint8_t isBurning;
    uint8_t isBorder;
    uint8_t hasValue;
    uint8_t requireSimulation;
    uint8_t isDead;
    int16_t growColorSet;
    uint8_t attributeType;
    int16_t attributeValue;
    uint16_t clone;
    uint16_t moist;
    int16_t food;
    uint8_t reactionAttributeType;
    int16_t reactionAttributeValue;
    uint8_t flipX;
    uint8_t flipY;
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;

    bool IsBorder() const { return isBorder == 1; }
    bool IsEmpty() const { return hasValue == 0; }
    bool IsDead() const { return isDead == 1; }
    bool IsBurning() const { return isBurning == 1; }
    bool RequireSimulation() const { return requireSimulation == 1; }
    void ScheduleSimulation() { requireSimulation = 1; }
    void CompleteSimulation() { requireSimulation = 0; }
    int GetFiredValue() const { return reactionAttributeType == 3 ? reactionAttributeValue : 0; }
    void SetOverwriteFiredValue(int value) {
        reactionAttributeValue = static_cast<int16_t>(value);
        reactionAttributeType = 3;
    }
    void SetColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
        r = red; g = green; b = blue; a = alpha;
    }
    void SetColor(uint8_t red, uint8_t green, uint8_t blue) { r = red; g = green; b = blue; }
    void SetColor(Color32 c) { SetColor(c.r, c.g, c.b, c.a); }
    Color32 GetColor() const { return {r, g, b, a}; }

    // The empty cell at (x, y): every other field 0.
    static Pixel Empty(int px, int py) {
        Pixel p{};
        p.x = px;
        p.y = py;
        return p;
    }
};

static_assert(sizeof(Pixel) == 64);
static_assert(std::is_trivially_copyable_v<Pixel>);
static_assert(std::is_standard_layout_v<Pixel>);
static_assert(offsetof(Pixel, growStep) == 12 && offsetof(Pixel, spoutElement) == 14);
static_assert(offsetof(Pixel, temperature) == 16 && offsetof(Pixel, burnLifetime) == 28);
static_assert(offsetof(Pixel, materialId) == 32 && offsetof(Pixel, isBurning) == 36);
static_assert(offsetof(Pixel, requireSimulation) == 39 && offsetof(Pixel, growColorSet) == 42);
static_assert(offsetof(Pixel, attributeValue) == 46 && offsetof(Pixel, clone) == 48);
static_assert(offsetof(Pixel, food) == 52 && offsetof(Pixel, reactionAttributeValue) == 56);
static_assert(offsetof(Pixel, flipX) == 58 && offsetof(Pixel, r) == 60 && offsetof(Pixel, a) == 63);

// The border cell as the simulation job and the scheduler read it: an occupied wall of
// material 0 at the requested position.
inline Pixel BorderPixel(int x, int y) {
    Pixel p{};
    p.x = x;
    p.y = y;
    p.isBorder = 1;
    p.hasValue = 1;
    return p;
}

}  // namespace Tessark::Simulator
