#pragma once
// The base of every system: which entities it works on (its members, kept per space and
// decided when an entity is offered or refreshed), its own clock (rate, fixed or variable
// step, catch-up limit), its owned child systems, and the operations through which the
// system manager drives it.
#include "engine/entity.h"
#include "engine/message.h"
#include "engine/systemmanagerlevels.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class entitySystem
{
public:
    // One key of a key group: the entity must hold a component under `componentKey`
    // that passes Test. Subclasses narrow the test.
    class Key
    {
    public:
        explicit Key(std::string key) : componentKey(std::move(key)) {}
        virtual ~Key() = default;
        virtual bool Test(const std::shared_ptr<component>& /*c*/) { return true; }

        std::string componentKey;
    };
    using keyGroup = std::vector<std::shared_ptr<Key>>;

    // Copies both key lists; every other setting starts at its default and the clock at now.
    explicit entitySystem(std::vector<std::string> requiredA = {}, std::vector<std::string> requiredB = {});
    // A copy would share the owned children.
    entitySystem(const entitySystem&) = delete;
    entitySystem& operator=(const entitySystem&) = delete;
    virtual ~entitySystem();

    // The operations the manager and parents drive. Defaults do nothing unless stated.
    // After a refresh added or removed a member, and after every level load.
    virtual void OnEntityListChanged() {}
    // For each member of a space before that space's entities are deleted.
    virtual void UnloadEntity(entity* /*e*/) {}
    // Before the members of the space are unloaded.
    virtual void UnloadSpace(int /*space*/) {}
    // Once, after every system exists.
    virtual void Init() {}
    // The first step of a tick.
    virtual void Update() {}
    // Once per active entity per tick, with its components under the required keys
    // (an empty pointer for a key the entity lacks).
    virtual void UpdateEntity(const componentMap& /*a*/, const componentMap& /*b*/) {}
    // The last step of a tick.
    virtual void PostUpdate() {}
    // Whether the system handled the message.
    virtual bool ReceiveMessage(const std::shared_ptr<message>& /*m*/) { return false; }
    // After the ticks of a loop iteration that ran at least one.
    virtual void EndUpdate() {}
    // Before the system is deleted at exit.
    virtual void Shutdown() {}
    // After a space was loaded: SetupEntity for each member of the space, in member order.
    virtual void InitSpace(int space);
    // After a refresh made the entity a member.
    virtual void EntityAdded(entity* /*e*/, int /*space*/) {}
    virtual void SetupEntity(entity* /*e*/) {}

    // Offers a new entity of `space` (no duplicate check), then to each child.
    void AddEntity(entity* e, int space);
    // Re-tests membership after the entity's components changed; children first.
    void RefreshEntity(entity* e);
    // Drops the entity from the space-0 members and key groups (children first if asked).
    void RemoveEntity(entity* e, bool recurse);
    bool Accepts(const entity& e) const;
    // The per-entity pass of a tick over one copy of the active entities (none unless
    // updatesEntities).
    void DispatchEntity(entity* e);
    void UpdateEntities();
    // Empties the member and key-group lists of a space, here and in every child.
    void ClearSpace(int space);

    // Clock set-up for constructors; each reaches the children.
    void SetRate(uint8_t n);
    void EnableFixedStep();
    void SetMinRate(uint8_t n);
    // Adds the clock time since the last call to the accumulator (capped when fixed-step).
    void AccumulateTime();
    // Lets the clock move on without accumulating: a system skipped for the pause does not
    // get the paused time as one step afterwards.
    void SkipTime();

    // A fresh copy of the members of the visible space, followed while paused by those of
    // the overlay in front.
    std::vector<entity*> GetActiveEntities() const;
    // The step of the current tick in seconds: 0 while paused, else the fixed step or the
    // whole accumulated time.
    float DeltaSeconds() const;

    // Appends a key group and sizes every space's group lists to match.
    void AddKeyGroup(keyGroup group);
    // Takes ownership of a child and returns it.
    template <typename T> T* AddChild(std::unique_ptr<T> child)
    {
        T* raw = child.get();
        children.push_back(std::move(child));
        return raw;
    }

    int32_t elapsedNs = 0;
    std::array<std::vector<std::vector<entity*>>, spaceCount> keyGroupMembers;
    std::vector<std::unique_ptr<entitySystem>> children;
    std::vector<keyGroup> keyGroups;
    bool pausable = true;
    // False for a system whose UpdateEntity does nothing: its per-entity pass is skipped,
    // so that a tick does not walk every member for nothing.
    bool updatesEntities = true;
    std::vector<std::string> requiredComponentsA;
    std::vector<std::string> requiredComponentsB;
    uint8_t rate = 0;
    uint8_t minRate = 16;
    int32_t stepNs = 0;
    int64_t lastTimeNs = 0;
    bool fixedStep = false;
    std::array<std::vector<entity*>, spaceCount> membersBySpace;
    bool acceptAll = false;

private:
    bool PassesGroup(const entity& e, const keyGroup& group) const;
    void CollectActiveEntities(std::vector<entity*>& out) const;

    // One entity's components under a list of keys, in a map whose nodes stay while the
    // keys do; each key's node is found once.
    struct componentSlots
    {
        componentMap map;
        std::vector<std::string> keys;
        std::vector<componentMap::iterator> slots; // one per key, in key order
        void Prepare(const std::vector<std::string>& wanted);
        void Fill(const entity& e);
    };

    // Kept from one tick to the next, so that a steady per-entity pass allocates nothing:
    // the active list's storage and the two maps' nodes (their values are emptied after
    // each entity). A pass started from within a pass uses fresh ones.
    std::vector<entity*> activeScratch;
    componentSlots scratchA;
    componentSlots scratchB;
    bool passing = false;
    bool prepared = false;
    bool dispatching = false;
};
