/*
 * Lets the user replace an entity's collision responses with those of a named table, and choose a
 * target level when that table is the level trigger. The component is copied first and compared
 * last.
 */
#include "engine/editor/collisiontablepanel.h"

#include "engine/behaviors/collisiontablefactory.h"
#include "engine/component/collisiontable/collisiontable.h"
#include "engine/editor/combolist.h"
#include "engine/lvlmngr.h"

#include <imgui.h>

bool collisionTablePropertiesGenerator::Generate(std::shared_ptr<component> c)
{
    auto* table = dynamic_cast<collisionTable*>(c.get());
    if (!table)
        return false;
    const collisionTable before = *table;
    if (ImGui::CollapsingHeader("Collision Table"))
    {
        // Built afresh so that the responses are the tables' own, whatever an earlier
        // pick left in the component.
        collisionTableFactory tables;
        const std::vector<std::string> names = tables.GetTableNames();
        // An unlisted name gives -1, which shows no entry. Picking the entry already shown changes
        // nothing.
        int picked = IndexOf(names, table->name);
        const int shown = picked;
        if (Combo("Collision Tables", &picked, names) && picked != shown)
        {
            // Name and responses must change together. Dereferencing the result relies on the name
            // having come from this same factory.
            table->responses = *tables.Find(names[picked]);
            table->name = names[picked];
        }
        // Tested after the pick, so the level list appears in the very call that selects the level
        // trigger.
        if (table->name == "level trigger")
        {
            const std::vector<std::string>& levels = LvlMngr::GetInstance().levels;
            int level = IndexOf(levels, table->level);
            const int shownLevel = level;
            if (Combo("levels", &level, levels) && level != shownLevel)
                table->level = levels[level];
        }
    }
    return before != *table;
}
