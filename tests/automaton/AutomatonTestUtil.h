#pragma once
// Small fixtures for the automaton tests: fixed solids to build floors and cups, a light
// liquid to sink water through, a frame step without the component, and grid summaries.
#include <string>
#include <vector>

#include "automaton/CellularAutomaton.h"
#include "automaton/CellularMatrix.h"
#include "automaton/Elements/Element.h"
#include "automaton/Elements/EmptyCell.h"
#include "automaton/Elements/Liquids/Liquid.h"
#include "automaton/Elements/Solids/Solid.h"
#include "engine/jobs/JobSystem.h"

namespace AutomatonTest {

using Tessark::CellularMatrix;
using Tessark::Elements::Element;
using Tessark::Elements::ElementType;

// A liquid lighter than water.
class LightLiquid : public Tessark::Elements::Liquids::Liquid {
public:
    LightLiquid(int x, int y) : Liquid(x, y) {
        density = 1;
        dispersionRate = 5;
        vel = {0, -124};
    }
};

// Rows and columns cross at the corners: a solid placed over another frees the one it replaces.
inline Tessark::Elements::Solids::Solid* PlaceSolid(CellularMatrix& m, int x, int y) {
    if (auto* old = m.GetElement(x, y); old && !old->IsEmptyCell()) delete old;
    auto* s = new Tessark::Elements::Solids::Solid(x, y);
    m.SetElementAtIndex(x, y, s);
    return s;
}

inline void SolidRow(CellularMatrix& m, int y) {
    for (int x = 0; x < m.Width(); ++x) PlaceSolid(m, x, y);
}

inline void SolidColumn(CellularMatrix& m, int x) {
    for (int y = 0; y < m.Height(); ++y) PlaceSolid(m, x, y);
}

inline bool IsEmpty(const CellularMatrix& m, int x, int y) {
    Element* e = m.GetElement(x, y);
    return e && e->IsEmptyCell();
}

inline int Count(const CellularMatrix& m, ElementType type) {
    int n = 0;
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x)
            if (Element* e = m.GetElement(x, y); e && !e->IsEmptyCell() && e->elementType == type) ++n;
    return n;
}

// One character per cell, top row first: '.' empty, 's' sand, 'w' water, '#' other.
inline std::string Picture(const CellularMatrix& m) {
    std::string out;
    for (int y = m.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < m.Width(); ++x) {
            Element* e = m.GetElement(x, y);
            char c = '#';
            if (e->IsEmptyCell()) c = '.';
            else if (e->elementType == ElementType::SAND) c = 's';
            else if (e->elementType == ElementType::WATER) c = 'w';
            out += c;
        }
        out += '\n';
    }
    return out;
}

// The automaton's frame without painting and drawing.
inline void StepFrame(CellularMatrix& m, int requestedGroups, Tessark::Engine::Jobs::JobSystem* jobs,
                      bool useChunks = true) {
    m.BeginFrame();
    if (useChunks) m.ResetChunks();
    m.UseChunks = useChunks;
    m.ReshuffleXIndexes();
    m.ReshuffleThreadXIndexes(CellularMatrix::ParallelSafeGroupCount(m.Width(), requestedGroups));
    m.CalculateAndSetThreadedXIndexOffset();
    m.SeedGroupGenerators();
    Tessark::CellularAutomaton::StepGroups(m, jobs, jobs == nullptr);
}

}  // namespace AutomatonTest
