#pragma once
// Moves or shrinks an interface element once, the first time it is enabled, so that it
// clears the banner ad and the screen's safe area at the bottom or the top. The height to
// clear is worked out in points and applied in the units of the element's canvas.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Core::AnchorElementHelper {

enum class PaddingType { AnchorPosBot = 0, AnchorPosTop = 1, StretchBot = 2, StretchTop = 3 };

class AnchorElement : public Tessark::Engine::Component {
public:
    // Editor data.
    Tessark::Engine::UI::Canvas* _canvasRoot = nullptr;  // nearest parent canvas when empty
    PaddingType _paddingType = PaddingType::AnchorPosBot;
    float _padding = 0;  // extra points

    // Apply a height p in canvas units.
    void PaddingAnchorBot(float p);
    void PaddingAnchorTop(float p);
    void PaddingStretchBot(float p);
    void PaddingStretchTop(float p);
    Tessark::Engine::RectTransform& Rect();
    bool IsSetUp() const { return _isSetUp; }

protected:
    void OnEnable() override;

private:
    Tessark::Engine::Task<void> SetUp(Tessark::Engine::CancellationToken token);
    Tessark::Engine::RectTransform* m_rectTransform = nullptr;
    bool _isSetUp = false;
};

}  // namespace Core::AnchorElementHelper
