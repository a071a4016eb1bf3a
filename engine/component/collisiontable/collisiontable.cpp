#include "engine/component/collisiontable/collisiontable.h"

std::shared_ptr<component> collisionTable::Clone() const
{
    return std::make_shared<collisionTable>(*this);
}

bool collisionTable::operator!=(const collisionTable& other) const
{
    return name != other.name || responses != other.responses || level != other.level;
}

collisionResponse collisionTable::GetResponse(const std::string& otherName) const
{
    auto it = responses.find(otherName);
    return it == responses.end() ? nullptr : it->second;
}
