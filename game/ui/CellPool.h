#pragma once
// The pooled cells of a list or grid screen: a cell put away is hidden and kept, and the next one
// asked for comes from the kept ones (shown, moved last among its siblings so the layout order is
// the list order) before a new one is made from the template under the grid.
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace game {

template <class Cell>
class CellPool {
public:
    // A cell, or null when the template or the grid is missing or the template has no Cell (logged,
    // naming `owner`).
    Cell* Take(const engine::TemplateRef& prefab, engine::Transform* grid, const char* owner) {
        while (!m_kept.empty()) {
            engine::Ref<Cell> kept = m_kept.back();
            m_kept.pop_back();
            if (Cell* cell = kept.Get()) {
                cell->gameObject().SetActive(true);
                cell->transform().SetAsLastSibling();
                return cell;
            }
        }
        std::shared_ptr<const engine::Template> made = prefab.Get();
        if (!made || grid == nullptr)
            return nullptr;
        engine::GameObject* object = engine::Assets().Instantiate(*made, grid);
        Cell* cell = object ? object->GetComponent<Cell>() : nullptr;
        if (object != nullptr && cell == nullptr) {
            engine::log::Error("{}: {} has no cell component", owner, prefab.path);
            engine::Destroy(object);
        }
        return cell;
    }

    void PutAway(Cell* cell) {
        cell->gameObject().SetActive(false);
        m_kept.emplace_back(cell);
    }

private:
    std::vector<engine::Ref<Cell>> m_kept;
};

}  // namespace game
