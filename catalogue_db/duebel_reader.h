// The readers through which the rest of the program gets the anchor catalogue out of the encrypted
// anchor database. TBaseDBReader loads the master data through its TDBMapper; TDuebelDBReader adds
// the anchors of one product range through the anchor loader and tells registered observers that a
// new anchor list is there. Every load runs inside a transaction that is always rolled back, then
// the query cache is emptied and the connection closed: the catalogue lives in memory.
// Ownership: readers are shared (std::shared_ptr) and handed out through their interfaces. A reader
// owns its base mapper and its anchor loader; the objects belong to their load (load_generation.h).
// The lists a reader hands out are shared and const: callers read and query them, never change
// them. Each keeps its load alive, and so does every list a query derives from it and every handle
// taken from one (catalogue_handle.h), so nothing obtained before a reload or a failed reload ever
// refers to freed objects. A master-data list is refilled in place by LoadBaseTables; an anchor
// list is never changed once handed out: each anchor load publishes a new one. Registered
// observers are held strongly: an observer that holds its reader (the ACI 318 decorator) forms a
// cycle that the owner breaks with ClearDBLoadObservers. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/duebel_eu_list.h"
#include "catalogue/duebel_list.h"
#include "catalogue_db/db_mapper.h"
#include "catalogue_db/duebel_db.h"
#include "catalogue_db/duebel_mapper.h"

namespace catalogue {

class TProduktpalette;
class IDuebelDBObserver;

// Read access to the master data.
class IBaseDBReader {
 public:
  virtual ~IBaseDBReader() = default;
  virtual std::shared_ptr<const IProfilList> AllProfiles() const = 0;
  virtual std::shared_ptr<const ILandList> Laender() const = 0;
  virtual std::shared_ptr<const ISprachList> Sprachen() const = 0;
  virtual std::shared_ptr<const IEinheitList> Einheiten() const = 0;
  virtual std::shared_ptr<const IProduktpaletteList> Produktpaletten() const = 0;
  virtual std::shared_ptr<const IDokumentNummerList> Dokumente() const = 0;
  virtual std::shared_ptr<const IMoertelArtikelList> MoertelArtikel() const = 0;
  virtual std::shared_ptr<const IArtikelList> Artikel() const = 0;
  virtual std::shared_ptr<const IMoertelFamilieList> MoertelFamilien() const = 0;
  virtual std::shared_ptr<const IGruppeList> Gruppen() const = 0;
  virtual std::shared_ptr<const IFamilieList> Familien() const = 0;
};

// The anchors and the loads.
class IDuebelDBReader : public virtual IBaseDBReader {
 public:
  // The visible anchors of the last successful anchor load; nullptr before the first and after a
  // failed one.
  virtual std::shared_ptr<const IDuebelList<TCustomDuebel>> AllDuebelList() const = 0;
  // A new list of the European anchors of AllDuebelList, in its order, keeping their load alive;
  // empty (never nullptr) when there is no anchor list.
  virtual std::shared_ptr<IDuebelEUList<TCustomDuebelEU>> AllDuebelListEU() const = 0;
  virtual std::shared_ptr<const IDuebelKopfformList> Duebelkopfformen() const = 0;
  virtual std::shared_ptr<const IDBBaseMaterialList> GetBaseMaterials() const = 0;
  // LoadBaseTables, and only when that succeeded LoadAnchorTables(nullptr).
  virtual bool LoadFromSQLiteDB() = 0;
  // The anchors of a product range (nullptr: no restriction). False for a failure of the standard
  // exception classes (the reason in LastLoadError); other exceptions propagate.
  virtual bool LoadAnchorTables(TProduktpalette* aProduktpalette) = 0;
  // All master data. False for any failure (the reason in LastLoadError).
  virtual bool LoadBaseTables() = 0;
  // Replaces the anchor kinds read, from the next LoadAnchorTables on.
  virtual void SetMapperClasses(const std::vector<TDuebelDBMapperClass>& aDuebelMapperClasses) = 0;
};

// Told of every successful anchor load, with the reader's new anchor list (shared, const).
class IDuebelDBObserver {
 public:
  virtual ~IDuebelDBObserver() = default;
  virtual void OnLoadDB(const std::shared_ptr<const IDuebelList<TCustomDuebel>>& aList) = 0;
};

class IObserableDuebelDBReader : public virtual IDuebelDBReader {
 public:
  virtual void ClearDBLoadObservers() = 0;
  // Appends the observer (a second registration of the same one is kept and told twice); returns
  // its position in the list.
  virtual int AddDBLoadObserver(std::shared_ptr<IDuebelDBObserver> observer) = 0;
  // Removes the first registration of that very observer; false when it is not registered.
  virtual bool RemoveDBLoadObserver(const IDuebelDBObserver* observer) = 0;
  bool RemoveDBLoadObserver(const std::shared_ptr<IDuebelDBObserver>& observer) {
    return RemoveDBLoadObserver(observer.get());
  }
};

// The connection a reader runs on: one its creator keeps (configured and alive as long as the
// reader), or one handed over to the reader.
class TDBReaderConnection {
 public:
  TDBReaderConnection(TLiteConnection& aConnection) : FConnection(&aConnection) {}
  TDBReaderConnection(std::unique_ptr<TLiteConnection> aConnection)
      : FOwned(std::move(aConnection)), FConnection(FOwned.get()) {}

 private:
  friend class TBaseDBReader;
  std::unique_ptr<TLiteConnection> FOwned;
  TLiteConnection* FConnection;
};

namespace reader_detail {
// Keeps a handed-over connection alive until after the connection wrapper is gone.
struct TConnectionKeeper {
  std::unique_ptr<TLiteConnection> FKeptConnection;
};
}  // namespace reader_detail

class TBaseDBReader : private reader_detail::TConnectionKeeper,
                      public TDuebelDB,
                      public virtual IBaseDBReader {
 public:
  // Makes the base mapper of a reader (a "class of TDBMapper").
  using TBaseMapperClass =
      std::function<std::unique_ptr<TDBMapper>(TDuebelDB&, const std::vector<std::string>&, bool)>;
  template <class Mapper>
  static TBaseMapperClass BaseMapperClassOf() {
    return [](TDuebelDB& aDB, const std::vector<std::string>& aProgrammeignungen, bool aUseLandFilter) {
      return std::unique_ptr<TDBMapper>(std::make_unique<Mapper>(aDB, aProgrammeignungen, aUseLandFilter));
    };
  }

  // Connects (TDuebelDB: "DB File <path> not found.", "Connection Error (DB: <path>)", or the
  // connection's own error for a wrong key propagate) and creates the base mapper.
  TBaseDBReader(TDBReaderConnection aConnection, const std::string& aProgrammeignung, bool aUseLandFilter);
  ~TBaseDBReader() override;

  std::shared_ptr<const IProfilList> AllProfiles() const override;
  std::shared_ptr<const ILandList> Laender() const override;
  std::shared_ptr<const ISprachList> Sprachen() const override;
  std::shared_ptr<const IEinheitList> Einheiten() const override;
  std::shared_ptr<const IProduktpaletteList> Produktpaletten() const override;
  std::shared_ptr<const IDokumentNummerList> Dokumente() const override;
  std::shared_ptr<const IMoertelArtikelList> MoertelArtikel() const override;
  std::shared_ptr<const IArtikelList> Artikel() const override;
  std::shared_ptr<const IMoertelFamilieList> MoertelFamilien() const override;
  std::shared_ptr<const IGruppeList> Gruppen() const override;
  std::shared_ptr<const IFamilieList> Familien() const override;
  std::shared_ptr<const IBildList> Bilder() const;

  virtual bool LoadBaseTables();
  TDBMapper* DBMapper() const { return FDBMapper.get(); }
  // Why the last load failed (the exception's message); empty after a successful load. Never
  // holds the catalogue key.
  const std::string& LastLoadError() const { return FLastLoadError; }
  // The code of that failure (ecDatabaseDamagedRow, ecDatabaseStatement, …); ecNone after a
  // successful load and for a failure that carries none.
  foundation::TErrorCode LastLoadErrorCode() const { return FLastLoadErrorCode; }

 protected:
  TBaseDBReader(TDBReaderConnection aConnection, const std::vector<std::string>& aProgrammeignungen,
                const TBaseMapperClass& aBaseMapperClass, bool aUseLandFilter);
  // Opens the connection when it is closed.
  void OpenConnection();
  void CloseConnection();
  // Opens the connection, starts a transaction (then empties the query cache when asked) and runs
  // aLoad; always rolls back (when started), empties the query cache and closes the connection.
  // Lets the first exception through after the clean-up.
  void RunRolledBack(const std::function<void()>& aLoad, bool aClearCacheFirst);
  // Records why a load failed (nullptr: an exception of no standard class).
  void SetLoadError(const std::exception* aError);

  std::unique_ptr<TDBMapper> FDBMapper;
  std::string FLastLoadError;
  foundation::TErrorCode FLastLoadErrorCode = foundation::TErrorCode::ecNone;
};

class TDuebelDBReader : public TBaseDBReader, public IObserableDuebelDBReader {
 public:
  // Makes the anchor loader of a reader (a "class of TAllDuebelDBMapper").
  using TAllDuebelDBMapperClass = std::function<std::unique_ptr<TAllDuebelDBMapper>(
      TDuebelDB&, TProduktpalette*, TDBMapper*, const std::vector<TDuebelDBMapperClass>&)>;
  static TAllDuebelDBMapperClass DefaultLoaderClass();

  TDuebelDBReader(TDBReaderConnection aConnection, const std::string& aProgrammeignung,
                  const std::vector<TDuebelDBMapperClass>& aDuebelMapperClasses, bool aUseLandFilter);
  TDuebelDBReader(TDBReaderConnection aConnection, const std::vector<std::string>& aProgrammeignungen,
                  const std::vector<TDuebelDBMapperClass>& aDuebelMapperClasses, bool aUseLandFilter);
  TDuebelDBReader(TDBReaderConnection aConnection, const std::string& aProgrammeignung,
                  const TBaseMapperClass& aBaseMapperClass,
                  const TAllDuebelDBMapperClass& aDuebelDBLoaderClass,
                  const std::vector<TDuebelDBMapperClass>& aDuebelMapperClasses, bool aUseLandFilter);
  TDuebelDBReader(TDBReaderConnection aConnection, const std::vector<std::string>& aProgrammeignungen,
                  const TBaseMapperClass& aBaseMapperClass,
                  const TAllDuebelDBMapperClass& aDuebelDBLoaderClass,
                  const std::vector<TDuebelDBMapperClass>& aDuebelMapperClasses, bool aUseLandFilter);
  ~TDuebelDBReader() override;

  std::shared_ptr<const IDuebelList<TCustomDuebel>> AllDuebelList() const override { return FAllDuebelList; }
  std::shared_ptr<IDuebelEUList<TCustomDuebelEU>> AllDuebelListEU() const override;
  std::shared_ptr<const IDuebelKopfformList> Duebelkopfformen() const override;
  std::shared_ptr<const IDBBaseMaterialList> GetBaseMaterials() const override;
  bool LoadFromSQLiteDB() override;
  bool LoadAnchorTables(TProduktpalette* aProduktpalette) override;
  bool LoadBaseTables() override { return TBaseDBReader::LoadBaseTables(); }
  void SetMapperClasses(const std::vector<TDuebelDBMapperClass>& aDuebelMapperClasses) override;

  void ClearDBLoadObservers() override { FDBLoadObservers.clear(); }
  int AddDBLoadObserver(std::shared_ptr<IDuebelDBObserver> observer) override;
  using IObserableDuebelDBReader::RemoveDBLoadObserver;
  bool RemoveDBLoadObserver(const IDuebelDBObserver* observer) override;
  std::size_t DBLoadObserverCount() const { return FDBLoadObservers.size(); }

  TAllDuebelDBMapper* DuebelMapper() const { return FDuebelMapper.get(); }

 private:
  std::vector<std::shared_ptr<IDuebelDBObserver>> FDBLoadObservers;
  std::unique_ptr<TAllDuebelDBMapper> FDuebelMapper;
  std::shared_ptr<const IDuebelList<TCustomDuebel>> FAllDuebelList;
};

}  // namespace catalogue
