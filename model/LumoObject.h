#pragma once
// Named model objects, the process-wide registry of live model objects, typed object lists and
// the model layer's errors.

#include "base/Errors.h"
#include "base/Lists.h"

#include <QString>
#include <cstdint>
#include <unordered_map>

namespace lumo {

class TStrList;

/// The model layer's error.
class ELumoError : public Exception {
public:
    using Exception::Exception;
};

/// An index outside a model list.
class ELumoIndexError : public ELumoError {
public:
    using ELumoError::ELumoError;
};

/// Reading an entry of the wrong class through a typed list.
class EInvalidCast : public Exception {
public:
    using Exception::Exception;
};

/// Every element of a model: something with a name and a description. Names compare exactly.
class TLumoObject : public TObject {
public:
    TLumoObject();
    ~TLumoObject() override;
    TLumoObject(const TLumoObject&) = delete;
    TLumoObject& operator=(const TLumoObject&) = delete;

    QString ClassName() const override { return QStringLiteral("TLumoObject"); }

    virtual QString GetName() const { return FName; }
    virtual void SetName(const QString& AName) { FName = AName; }
    virtual QString GetDescription() const { return FDescription; }
    virtual void SetDescription(const QString& ADescription) { FDescription = ADescription; }

    QString Name() const { return GetName(); }
    QString Description() const { return GetDescription(); }
    /// Class="%s", Name="%s"
    QString ObjectString() const;
    /// Copies name and description.
    void AssignObject(const TLumoObject* AObj);

private:
    QString FName;
    QString FDescription;
};

/// The registry of live model objects: a holder of a plain reference can ask whether the object
/// still exists, and leaks show at shutdown.
class TGlobalLumoList {
public:
    bool Contains(const TLumoObject* obj) const { return FObjects.count(obj) > 0; }
    /// The number the object got when it was registered, unique for the whole run; 0 when it is
    /// not registered (freed, or never made).
    std::uint64_t Serial(const TLumoObject* obj) const;
    int Count() const { return static_cast<int>(FObjects.size()); }

    void Register(const TLumoObject* obj);
    void Unregister(const TLumoObject* obj);
    /// At exit: reports "%d pending objects upon exit" (as EAssertionFailed text, returned) when
    /// objects are left, then frees them from the last registered to the first. Returns an empty
    /// text when none were left.
    QString CheckAtExit();

private:
    std::unordered_map<const TLumoObject*, std::uint64_t> FObjects;
    std::uint64_t FSerial = 0;
};

/// The process-wide registry.
TGlobalLumoList& ObjectRegistry();

/// A reference to a model object that does not own it and reads as none once the object is
/// freed, also when a new object has been made at the same address since: the object's registry
/// serial is kept beside its address and must still match.
template <class T> class TLumoObjectRef {
public:
    TLumoObjectRef() = default;
    explicit TLumoObjectRef(T* AObj) { Set(AObj); }
    void Set(T* AObj) {
        FObj = AObj;
        FSerial = AObj != nullptr ? ObjectRegistry().Serial(AObj) : 0;
    }
    /// The object, or none when it is gone.
    T* Get() const {
        return FObj != nullptr && FSerial != 0 && ObjectRegistry().Serial(FObj) == FSerial
                   ? FObj
                   : nullptr;
    }

private:
    T* FObj = nullptr; // not owned; never dereferenced unless the serial matches
    std::uint64_t FSerial = 0;
};

/// A list of model objects.
class TLumoList : public TObjList {
public:
    explicit TLumoList(bool AOwnObj = false, bool ASorted = false,
                       TDuplicates ADuplicates = dupAccept)
        : TObjList(AOwnObj, ASorted, ADuplicates) {}
    QString ClassName() const override { return QStringLiteral("TLumoList"); }

    TLumoObject* LumoObjects(int idx) const;
    QString Names(int idx) const { return LumoObjects(idx)->Name(); }
    void SetNames(int idx, const QString& AName) { LumoObjects(idx)->SetName(AName); }
    QString Descriptions(int idx) const { return LumoObjects(idx)->Description(); }
    void SetDescriptions(int idx, const QString& ADesc) { LumoObjects(idx)->SetDescription(ADesc); }

    /// Raises ELumoIndexError unless 0 <= idx < Count.
    void ValidateIndex(int idx) const;
    void GetNameStrings(TStrList& Str, bool Append) const;
    void GetDescriptionStrings(TStrList& Str, bool Append) const;
    void GetObjectStrings(TStrList& Str, bool Append) const;
    /// The first object whose name equals AName exactly, or none.
    TLumoObject* ObjectByName(const QString& AName) const;
};

/// A TLumoList whose entries are of class T.
template <class T> class TLumoTypedList : public TLumoList {
public:
    using TLumoList::TLumoList;
    /// The entry as T; EInvalidCast when it is of another class.
    T* Objects(int idx) const {
        TObject* obj = GetObjects(idx);
        if (obj == nullptr)
            return nullptr;
        T* typed = dynamic_cast<T*>(obj);
        if (typed == nullptr)
            throw EInvalidCast(QStringLiteral("Invalid class typecast"));
        return typed;
    }
};

} // namespace lumo
