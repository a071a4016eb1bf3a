#pragma once
// What happens when an entity of one collision table touches an entity of another: a
// plain function of the two entities (this table's entity first, the other second).
class entity;

using collisionResponse = void (*)(entity&, entity&);
