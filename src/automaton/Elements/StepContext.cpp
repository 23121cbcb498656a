/*
 * Deletes the retired elements on request or at destruction, clearing the list to prevent a second
 * delete.
 */
#include "automaton/Elements/StepContext.h"

#include "automaton/Elements/Element.h"

namespace Tessark::Elements {

StepContext::~StepContext() { ReleaseRetired(); }

void StepContext::ReleaseRetired() {
    for (Element* element : retired) delete element;
    retired.clear();
}

}  // namespace Tessark::Elements
