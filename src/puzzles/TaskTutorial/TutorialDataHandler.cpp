/*
 * Loads a tutorial's record on construction, saves it whole under the same id, and converts one
 * task's stored JSON into typed data on request.
 */
#include "puzzles/TaskTutorial/TutorialDataHandler.h"

using namespace Tessark::Engine;

TutorialDataHandler::TutorialDataHandler(TutorialSystem::Setting setting, SaveFileStore* store)
    : _setting(std::move(setting)), _store(store) {
    // Done in the body because _model is declared ahead of the _setting and _store that loading
    // needs.
    _model = this->store().Load<TutorialModel>(_setting.id, TutorialModel(_setting.id));
}

SaveFileStore& TutorialDataHandler::store() const { return _store ? *_store : SaveFileStore::Default(); }

void TutorialDataHandler::Save() { store().Save(_setting.id, _model); }

bool TutorialDataHandler::Decode(const std::string& id, TutorialModel::Entry& entry,
                                 std::shared_ptr<TutorialTaskData> fresh) {
    // A stored null counts as decoded, so GetTaskModel returns null, not the default.
    if (entry.stored.is_null()) {
        entry = {nullptr, {}, true};
        return true;
    }
    try {
        if (!entry.stored.is_object()) throw std::invalid_argument("not an object");
        fresh->FromJson(entry.stored);
    } catch (const std::exception& e) {
        // Unreadable stored data is replaced by the task's default rather than stopping the tutorial.
        Log::Error("Stored data of tutorial task " + id + " in " + _setting.id + " is unreadable (" + e.what() +
                   "); the task starts over");
        return false;
    }
    // Replaced only after FromJson succeeded; a failure leaves the entry untouched.
    entry = {std::move(fresh), {}, true};
    return true;
}
