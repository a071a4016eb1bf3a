#include "engine/component/parent/parent.h"

#include "engine/componentkeys.h"
#include "engine/entarchetypefactory.h"
#include "engine/entitylists.h"

#include <algorithm>
#include <mutex>

std::shared_ptr<component> parent::Clone() const
{
    return std::make_shared<parent>(*this);
}

entity* LiveParent(const parent& p)
{
    return IsLiveEntity(p.parentEntity) ? p.parentEntity : nullptr;
}

namespace
{
void Unlink(const entity& child, const std::vector<entity*>& gone)
{
    if (auto* p = child.Get<parent>(ct::parent))
        if (std::find(gone.begin(), gone.end(), p->parentEntity) != gone.end())
            p->parentEntity = nullptr;
}
} // namespace

void ForgetParents(const std::vector<entity*>& gone)
{
    if (gone.empty())
        return;
    for (const auto& list : entityLists)
        for (const entity* e : list)
            if (e)
                Unlink(*e, gone);
    std::lock_guard<std::recursive_mutex> hold(entArcheTypeFactory.Lock());
    for (const auto& [name, templ] : entArcheTypeFactory.Entries())
        Unlink(templ, gone);
}
