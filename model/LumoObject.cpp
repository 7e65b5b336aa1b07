/*
 * Gives every lumo object a lifetime record and gives lists of them a typed view. Constructing an
 * object registers it in the single global registry under a rising serial number, and destroying
 * it unregisters it; unregistering an object that is not registered aborts the process. At exit,
 * CheckAtExit deletes the objects that are still registered, newest first. TLumoList reads its
 * entries as TLumoObject, refuses other classes with EInvalidCast, and fills string lists with
 * their names, descriptions or object texts.
 */
#include "model/LumoObject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace lumo {

TLumoObject::TLumoObject() {
    ObjectRegistry().Register(this);
}

TLumoObject::~TLumoObject() {
    ObjectRegistry().Unregister(this);
}

QString TLumoObject::ObjectString() const {
    return QStringLiteral("Class=\"%1\", Name=\"%2\"").arg(ClassName(), Name());
}

void TLumoObject::AssignObject(const TLumoObject* AObj) {
    SetName(AObj->Name());
    SetDescription(AObj->Description());
}

std::uint64_t TGlobalLumoList::Serial(const TLumoObject* obj) const {
    const auto it = FObjects.find(obj);
    return it != FObjects.end() ? it->second : 0;
}

void TGlobalLumoList::Register(const TLumoObject* obj) {
    // The pre-increment starts serials at 1, so the 0 that Serial returns for an unknown object
    // never matches a registered one; emplace leaves an existing entry, and its serial, unchanged
    // when the pointer is already registered.
    FObjects.emplace(obj, ++FSerial);
}

void TGlobalLumoList::Unregister(const TLumoObject* obj) {
    if (FObjects.erase(obj) != 0)
        return;
    // Called from a destructor, where an exception cannot travel: report and stop.
    const QString message = QStringLiteral("Trying to destroy an already destroyed object \"%1\"")
                                .arg(obj->ObjectString());
    std::fprintf(stderr, "Assertion failure: %s\n", message.toUtf8().constData());
    std::abort();
}

QString TGlobalLumoList::CheckAtExit() {
    if (FObjects.empty())
        return QString();
    const QString message = QStringLiteral("%1 pending objects upon exit").arg(Count());
    std::vector<std::pair<std::uint64_t, const TLumoObject*>> order;
    order.reserve(FObjects.size());
    for (const auto& [obj, serial] : FObjects)
        order.emplace_back(serial, obj);
    // Sorting by descending serial deletes the newest objects first: serials 3, 1, 2 are freed as
    // 3, 2, 1.
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : order)
        if (Contains(entry.second)) // freeing an owner may already have freed what it owned
            delete entry.second;
    return message;
}

TGlobalLumoList& ObjectRegistry() {
    static TGlobalLumoList registry;
    return registry;
}

TLumoObject* TLumoList::LumoObjects(int idx) const {
    TObject* obj = GetObjects(idx);
    auto* lumo = dynamic_cast<TLumoObject*>(obj);
    // A null entry returns null without error; only a non-null entry of another class throws.
    if (obj != nullptr && lumo == nullptr)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return lumo;
}

void TLumoList::ValidateIndex(int idx) const {
    // The upper bound in the message is Count()-1, so an empty list reports [0,-1].
    if (idx < 0 || idx >= Count())
        throw ELumoIndexError(
            QStringLiteral("List index \"%1\" is out of bounds [0,%2]").arg(idx).arg(Count() - 1));
}

void TLumoList::GetNameStrings(TStrList& Str, bool Append) const {
    TStrListUpdate update(Str);
    if (!Append)
        Str.Clear();
    for (int i = 0; i < Count(); ++i)
        Str.AddObject(Names(i), LumoObjects(i));
}

void TLumoList::GetDescriptionStrings(TStrList& Str, bool Append) const {
    TStrListUpdate update(Str);
    if (!Append)
        Str.Clear();
    for (int i = 0; i < Count(); ++i)
        Str.AddObject(Descriptions(i), LumoObjects(i));
}

void TLumoList::GetObjectStrings(TStrList& Str, bool Append) const {
    TStrListUpdate update(Str);
    if (!Append)
        Str.Clear();
    for (int i = 0; i < Count(); ++i)
        Str.AddObject(LumoObjects(i)->ObjectString(), LumoObjects(i));
}

// Returns the first entry whose name matches exactly, skipping null entries, or null when there is
// none.
TLumoObject* TLumoList::ObjectByName(const QString& AName) const {
    for (int i = 0; i < Count(); ++i) {
        TLumoObject* obj = LumoObjects(i);
        if (obj != nullptr && obj->Name() == AName)
            return obj;
    }
    return nullptr;
}

} // namespace lumo
