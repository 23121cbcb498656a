/*
 * Resets all grow records to their defaults in parallel; each index writes only its own element,
 * so no locking is needed.
 */
#include "sim/MetaDataManager.h"

#include "engine/jobs/JobSystem.h"

namespace Tessark::Simulator {

void MetaDataManager::ClearGrowMetaData() {
    auto* data = GrowMetaData.data();
    Engine::Jobs::JobSystem::Default().ParallelFor(static_cast<int>(GrowMetaData.size()), Engine::Jobs::DefaultBatchSize,
                                                   [data](int i) { data[i] = {}; });
}

}  // namespace Tessark::Simulator
