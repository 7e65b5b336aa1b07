#pragma once
// Lists that can own their objects: TObjList (a list of objects) and TStrList (a list of texts
// with attached objects). An owning list frees an object when the entry is deleted, replaced or
// cleared through it, never when the object is taken out with Pull, PullOut or DeleteString.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace lumo {

/// Root of the classes whose objects can sit in TObjList and TStrList.
class TObject {
public:
    virtual ~TObject() = default;
    virtual QString ClassName() const { return QStringLiteral("TObject"); }
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

/// Orders two objects: negative, zero or positive.
using TOnCompareObj = std::function<int(const TObject*, const TObject*)>;
/// Orders two texts: negative, zero or positive.
using TOnCompareText = std::function<int(const QString&, const QString&)>;

/// Raises the list error for an index outside 0..count-1.
[[noreturn]] void ListIndexError(int index);

/// A list of objects that may own them, with an optional sorted mode.
class TObjList : public TObject {
public:
    explicit TObjList(bool AOwnObj = false, bool ASorted = false,
                      TDuplicates ADuplicates = dupAccept);
    ~TObjList() override;
    TObjList(const TObjList&) = delete;
    TObjList& operator=(const TObjList&) = delete;

    QString ClassName() const override { return QStringLiteral("TObjList"); }

    int Count() const { return static_cast<int>(FItems.size()); }
    int Capacity() const { return static_cast<int>(FItems.capacity()); }
    void SetCapacity(int n) { FItems.reserve(static_cast<size_t>(std::max(n, 0))); }
    /// The entry at idx; the list error when out of range.
    TObject* Items(int idx) const;

    bool OwnObjects() const { return FOwnObjects; }
    void SetOwnObjects(bool v) { FOwnObjects = v; }
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates d) { FDuplicates = d; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool v);
    const TOnCompareObj& OnCompareObj() const { return FOnCompareObj; }
    void SetOnCompareObj(TOnCompareObj f);
    TObject* Objects(int idx) const { return GetObjects(idx); }

    int Add(TObject* obj);
    void Insert(int index, TObject* obj);
    void Exchange(int index1, int index2);
    void Exchange(TObject* obj1, TObject* obj2);
    void Move(int curIndex, int newIndex);
    void Move(TObject* obj, int newIndex);
    int IndexOf(const TObject* obj) const;
    bool Contains(const TObject* obj) const { return IndexOf(obj) >= 0; }
    bool ValidIndex(int idx) const { return idx >= 0 && idx < Count(); }
    void Include(TObject* obj);
    void Exclude(TObject* obj);
    void Delete(int idx);
    void Delete(TObject* obj);
    /// Copies duplicates policy, sorted mode, comparison and capacity, then adds the same objects
    /// (ownership is not transferred).
    void Assign(const TObjList& list);

    virtual void QuickSort(int L, int R);
    virtual TObject* GetObjects(int idx) const;
    virtual void SetObjects(int idx, TObject* obj);
    virtual int CompareObj(const TObject* o1, const TObject* o2) const;
    /// Binary search with CompareObj; on no match index is the insertion position.
    virtual bool Find(const TObject* obj, int& index) const;
    virtual void Sort();
    virtual void FreeObject(int idx);
    virtual void FreeObject(TObject* obj);
    virtual void FreeObjects();
    virtual void DeleteObject(int idx);
    virtual void DeleteObject(TObject* obj);
    virtual void DeleteObjects();
    virtual TObject* Pull(int idx);
    virtual TObject* Pull(TObject* obj);
    /// Removes the entry and hands the object to the caller, who now owns it.
    virtual TObject* PullOut(int idx);
    virtual TObject* PullOut(TObject* obj);
    virtual void Clear();

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

protected:
    void CheckIndex(int idx) const;

private:
    std::vector<TObject*> FItems;
    bool FOwnObjects;
    TDuplicates FDuplicates;
    bool FSorted = false;
    TOnCompareObj FOnCompareObj;
};

/// A list of texts with attached objects; text comparisons are case-insensitive.
class TStrList : public TObject {
public:
    explicit TStrList(bool AOwnObj = false, bool ASorted = false,
                      TDuplicates ADuplicates = dupIgnore);
    ~TStrList() override;
    TStrList(const TStrList&) = delete;
    TStrList& operator=(const TStrList&) = delete;

    QString ClassName() const override { return QStringLiteral("TStrList"); }

    int Count() const { return static_cast<int>(FItems.size()); }
    const QString& Strings(int idx) const;
    void SetStrings(int idx, const QString& s);
    TObject* Objects(int idx) const;
    void SetObjects(int idx, TObject* obj);
    bool OwnObjects() const { return FOwnObjects; }
    void SetOwnObjects(bool v) { FOwnObjects = v; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool v);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates d) { FDuplicates = d; }
    const TOnCompareText& OnCompareText() const { return FOnCompareText; }
    void SetOnCompareText(TOnCompareText f);
    const TOnCompareObj& OnCompareObj() const { return FOnCompareObj; }
    void SetOnCompareObj(TOnCompareObj f);

    int Add(const QString& s) { return AddObject(s, nullptr); }
    int AddObject(const QString& s, TObject* obj);
    void Insert(int index, const QString& s) { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const QString& s, TObject* obj);
    void AddStrings(const TStrList& source);
    void AddStrings(const QStringList& source);
    void Exchange(int index1, int index2);
    int IndexOfObject(const TObject* obj) const;
    bool Contains(const TObject* obj) const { return IndexOfObject(obj) >= 0; }
    bool ValidIndex(int idx) const { return idx >= 0 && idx < Count(); }

    virtual void Assign(const TStrList& source);
    virtual void Clear();
    virtual void Delete(int idx);
    virtual int IndexOf(const QString& s) const;
    virtual void Move(int curIndex, int newIndex);
    /// Binary search with CompareText; on no match index is the insertion position.
    virtual bool Find(const QString& s, int& index) const;
    virtual void Sort();

    virtual void QuickSortText(int L, int R);
    virtual void QuickSortObj(int L, int R);
    virtual int CompareText(const QString& s1, const QString& s2) const;
    virtual int CompareObj(const TObject* o1, const TObject* o2) const;
    /// Assign, then drop the objects: the result holds the texts only.
    virtual void AssignStrings(const TStrList& source);
    virtual void SortObjects();
    virtual void FreeObject(int idx);
    virtual void FreeObject(TObject* obj);
    virtual void FreeObjects();
    virtual void DeleteObject(int idx);
    virtual void DeleteObject(TObject* obj);
    virtual void DeleteObjects();
    /// Removes the entry and returns its object unfreed.
    virtual TObject* DeleteString(int idx);

    /// The texts as a plain list.
    QStringList Texts() const;
    /// Replaces the content by the given texts (no objects).
    void SetTexts(const QStringList& lines);
    /// All texts, each followed by lineEnd.
    QString Text(const QString& lineEnd = QStringLiteral("\r\n")) const;

    /// Change notification: called after an update (or a run of updates) ends.
    std::function<void()> OnChange;
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

private:
    struct Entry {
        QString Text;
        TObject* Object = nullptr; // owned only when FOwnObjects
    };
    void CheckIndex(int idx) const;
    void Changed();

    std::vector<Entry> FItems;
    bool FOwnObjects;
    bool FSorted;
    TDuplicates FDuplicates;
    TOnCompareText FOnCompareText;
    TOnCompareObj FOnCompareObj;
    int FUpdateCount = 0;
    bool FChangedDuringUpdate = false;
};

/// Runs BeginUpdate/EndUpdate around a scope.
class TStrListUpdate {
public:
    explicit TStrListUpdate(TStrList& list) : FList(list) { FList.BeginUpdate(); }
    ~TStrListUpdate() { FList.EndUpdate(); }
    TStrListUpdate(const TStrListUpdate&) = delete;
    TStrListUpdate& operator=(const TStrListUpdate&) = delete;

private:
    TStrList& FList;
};

} // namespace lumo
