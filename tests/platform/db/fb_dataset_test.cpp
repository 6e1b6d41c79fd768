// The cached dataset on real catalogue databases.
#include <gtest/gtest.h>


#include "platform/db/fbdb.h"
#include "support/testdb.h"

using platform::DataSet;
using platform::DataSetState;
using platform::DbError;
using platform::GeneratorApply;
using platform::Query;

namespace {

// Gives each test its own TestConnection c, with helpers that run statements and count rows
// through c's transaction.
class FbDataSet : public ::testing::Test {
 protected:
  testsupport::TestConnection c;

  // Runs the statement in c's transaction without committing. Count sees the result at once;
  // another connection sees it only after a commit.
  void Exec(const QString& sql) { c.tr.ExecuteImmediate(sql); }
  // where defaults to "1=1", so the same statement text serves calls with and without a condition.
  // Both parts are joined into the SQL as text.
  int Count(const QString& table, const QString& where = "1=1") {
    Query q(&c.tr);
    q.SetSQL("select count(*) from " + table + " where " + where);
    q.Open();
    return q.Fields(0).AsInteger();
  }
  // A second connection sees only committed work.
  int CommittedCount(const QString& table) {
    // Opens a second connection on the fixture's file each call, apart from c's transaction.
    platform::Database db2;
    db2.SetDatabaseName(c.file.Path());
    db2.Open();
    platform::Transaction tr2(&db2);
    Query q(&tr2);
    q.SetSQL("select count(*) from " + table);
    q.Open();
    return q.Fields(0).AsInteger();
  }
  // Inserts n rows with KOLEJ = i and NAZWA = "K" + i. For example, n = 3 gives K1, K2 and K3. arg
  // fills both %1 marks.
  void AddCategories(int n) {
    for (int i = 1; i <= n; ++i)
      Exec(QString("insert into KATEGORIE (KOLEJ, NAZWA) values (%1, 'K%1')").arg(i));
  }
};

// Open fires AfterScroll once and lands on the first row with Bof set. MoveBy returns the steps
// actually taken: from row 2 of 3, MoveBy(5) moves 1 and sets Eof. From row 3, MoveBy(-10) moves
// -2 and reaches Bof. Next on the last row leaves RecNo at 3.
TEST_F(FbDataSet, OpensAndNavigatesCachedRows) {
  AddCategories(3);
  DataSet ds(&c.tr);
  ds.SetSelectSQL(QStringList{"select *", "from KATEGORIE", "order by KOLEJ"});
  int scrolls = 0;
  ds.SetAfterScroll([&](DataSet&) { ++scrolls; });
  ds.Open();
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  // The lower-case "nazwa" finds NAZWA, so field lookup ignores case.
  EXPECT_EQ(ds.FieldByName("nazwa").AsString(), "K1");
  EXPECT_EQ(ds.FieldByName("KOLEJ").Kind(), platform::FieldKind::Integer);
  EXPECT_EQ(ds.FieldByName("NAZWA").Size(), 32);
  EXPECT_TRUE(ds.FieldByName("IKONA").IsNull());
  ds.Next();
  EXPECT_EQ(ds.FieldByName("KOLEJ").AsInteger(), 2);
  EXPECT_EQ(ds.MoveBy(5), 1);
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 3);
  ds.Next();
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(ds.MoveBy(-10), -2);
  EXPECT_TRUE(ds.Bof());
  ds.Last();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "K3");
  // EXPECT_GE rather than EQ leaves open whether a move that cannot go further fires the handler.
  EXPECT_GE(scrolls, 6);
}

// Append enters Insert. The pending row counts in RowCount but not in RecordCount until Post. Post
// returns to Browse and reads back the ID that a trigger assigned.
TEST_F(FbDataSet, AppendPostsAndCancelRemovesNewRow) {
  DataSet ds(&c.tr);
  ds.SetSelectSQL("select * from KATEGORIE order by KOLEJ");
  ds.Open();
  ds.Append();
  EXPECT_EQ(ds.State(), DataSetState::Insert);
  EXPECT_EQ(ds.RecordCount(), 0);  // the new row is not counted yet
  EXPECT_EQ(ds.RowCount(), 1);
  ds.FieldByName("KOLEJ").SetInteger(1);
  ds.FieldByName("NAZWA").SetString("Śluby");
  ds.Post();
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_FALSE(ds.FieldByName("ID").IsNull()) << "the trigger's key comes back into the row";
  const int id = ds.FieldByName("ID").AsInteger();

  ds.Append();
  ds.FieldByName("NAZWA").SetString("never");
  // Cancel drops the unposted new row and returns to the earlier current row with its ID.
  ds.Cancel();
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.FieldByName("ID").AsInteger(), id);

  ds.Close();
  ds.Open();
  ASSERT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Śluby");
}

}  // namespace

namespace {

// With OnNewRecord, the generator value is taken at Append; with OnPost, only at Post. Reading
// with increment 0 leaves the generator alone, so before + 1 is the one value this row must take
// in both cases.
TEST_F(FbDataSet, GeneratorTimingFollowsTheDatasetSetting) {
  struct Case {
    GeneratorApply apply;
    bool idAtNewRecord;
  };
  for (const Case& tc : {Case{GeneratorApply::OnNewRecord, true}, Case{GeneratorApply::OnPost, false}}) {
    DataSet ds(&c.tr);
    ds.SetSelectSQL("select * from ALBUMY where KATEGORIAID = :kategid order by KOLEJ");
    // The parameter value 7 matches the KATEGORIAID set below, so the posted row belongs to the
    // dataset's selection.
    ds.ParamByName("kategid").SetInteger(7);
    ds.SetGenerator("GEN_ALBUMY_ID", "ID", tc.apply);
    ds.Open();
    const qint64 before = c.tr.GenId("GEN_ALBUMY_ID", 0);
    ds.Append();
    EXPECT_EQ(!ds.FieldByName("ID").IsNull(), tc.idAtNewRecord);
    if (tc.idAtNewRecord) {
      EXPECT_EQ(ds.FieldByName("ID").AsLargeInt(), before + 1);
    }
    ds.FieldByName("KATEGORIAID").SetInteger(7);
    ds.FieldByName("NAZWA").SetString("A");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("ID").AsLargeInt(), before + 1);
    EXPECT_EQ(c.tr.GenId("GEN_ALBUMY_ID", 0), before + 1) << "one value per row, never two";
  }
}

// Cancel restores the fetched values. The update finds its row by the fetched ID, so changing ID
// to 500 moves the old row (its old ID no longer exists) rather than missing it or adding a third.
TEST_F(FbDataSet, EditPostsByOldIdAndCancelRestoresValues) {
  AddCategories(2);
  DataSet ds(&c.tr);
  ds.SetSelectSQL("select * from KATEGORIE order by KOLEJ");
  ds.Open();
  const int oldId = ds.FieldByName("ID").AsInteger();

  ds.Edit();
  ds.FieldByName("NAZWA").SetString("changed");
  EXPECT_TRUE(ds.Modified());
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "K1");

  // Even a changed key finds its row: the update goes by the fetched ID.
  ds.Edit();
  ds.FieldByName("ID").SetInteger(500);
  ds.FieldByName("NAZWA").SetString("renamed");
  ds.Post();
  EXPECT_EQ(Count("KATEGORIE", QString("ID = %1").arg(oldId)), 0);
  EXPECT_EQ(Count("KATEGORIE", "ID = 500 and NAZWA = 'renamed'"), 1);
  EXPECT_EQ(Count("KATEGORIE"), 2);

  // After Post the dataset is back in Browse, so setting a field throws. An unknown field name
  // throws too.
  EXPECT_THROW(ds.FieldByName("NAZWA").SetString("x"), DbError) << "browse state takes no values";
  EXPECT_THROW(ds.FieldByName("NOSUCH"), DbError);
}

// Moving off a new row that holds only OnNewRecord defaults discards it without an insert. Moving
// off an edited row posts it and returns to Browse.
TEST_F(FbDataSet, MovingAwayPostsAModifiedRowAndDropsAnUntouchedNewRow) {
  AddCategories(2);
  DataSet ds(&c.tr);
  ds.SetSelectSQL("select * from KATEGORIE order by KOLEJ");
  ds.SetOnNewRecord([](DataSet& d) { d.FieldByName("KOLEJ").SetInteger(99); });
  ds.Open();
  ds.Append();
  EXPECT_EQ(ds.FieldByName("KOLEJ").AsInteger(), 99);
  EXPECT_FALSE(ds.Modified()) << "values set for a new row do not count as changes";
  ds.First();
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(Count("KATEGORIE"), 2);

  ds.Edit();
  ds.FieldByName("NAZWA").SetString("posted by moving");
  ds.Next();
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  EXPECT_EQ(Count("KATEGORIE", "NAZWA = 'posted by moving'"), 1);
}

// Deleting row 2 of 4 (K2) lands on the next row, K3. Deleting the last row, K4, lands on the new
// last row, again K3. AfterDelete fires once for the first delete.
TEST_F(FbDataSet, DeleteRemovesTheRowAndKeepsThePosition) {
  AddCategories(4);
  DataSet ds(&c.tr);
  ds.SetSelectSQL("select * from KATEGORIE order by KOLEJ");
  int deletes = 0;
  ds.SetAfterDelete([&](DataSet&) { ++deletes; });
  ds.Open();
  ds.MoveBy(1);
  ds.Delete();
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "K3") << "the row after the deleted one";
  ds.Last();
  ds.Delete();
  EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "K3") << "deleting the last row goes to the new last";
  EXPECT_EQ(Count("KATEGORIE"), 2);
}

// Locate needs every listed field to equal its value, with case counting. On no match it returns
// false and keeps the cursor where it was. The one-field form takes the ID as text.
TEST_F(FbDataSet, LocateFindsExactMatchesOrStaysPut) {
  Exec("insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values ('firma', 'kident', 'ABC')");
  Exec("insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values ('klient', 'kident', 'X')");
  Exec("insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values ('klient', 'dane_typ', '1')");
  DataSet ds(&c.tr);
  ds.SetSelectSQL("select * from PARAMETRY order by ID");
  ds.Open();
  EXPECT_TRUE(ds.Locate(QStringList{"SEKCJA", "NAZWA"}, QVariantList{"klient", "kident"}));
  EXPECT_EQ(ds.FieldByName("WARTOSC").AsString(), "X");
  EXPECT_FALSE(ds.Locate(QStringList{"SEKCJA", "NAZWA"}, QVariantList{"Klient", "dane_typ"})) << "case counts";
  EXPECT_EQ(ds.FieldByName("WARTOSC").AsString(), "X");
  // Expects the row inserted right after the "kident" row to carry the next ID.
  EXPECT_TRUE(ds.Locate("ID", QString::number(ds.FieldByName("ID").AsInteger() + 1)));
  EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "dane_typ");
}

// The outside update runs in the same transaction, yet the cached row keeps "K1" until Refresh
// reads the row again.
TEST_F(FbDataSet, RefreshReadsTheCurrentRowAgain) {
  AddCategories(1);
  DataSet ds(&c.tr);
  ds.SetSelectSQL("select * from KATEGORIE");
  ds.Open();
  Exec("update KATEGORIE set NAZWA = 'outside'");
  EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "K1");
  ds.Refresh();
  EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "outside");
}

// The bytes (i*7)&0xFF over 200000 positions hit every byte value, zeros included. An empty byte
// array reads back as empty.
TEST_F(FbDataSet, BlobsKeepEveryByte) {
  QByteArray bytes;
  for (int i = 0; i < 200000; ++i) bytes.append(char((i * 7) & 0xFF));  // zeros included, several segments
  DataSet ds(&c.tr);
  ds.SetSelectSQL("select * from SKORY order by KOLEJ");
  ds.Open();
  ds.Append();
  ds.FieldByName("UKLAD").SetString("K");
  ds.FieldByName("FOTO").SetBytes(bytes);
  ds.Post();
  ds.Append();
  ds.FieldByName("UKLAD").SetString("R");
  ds.FieldByName("FOTO").SetBytes(QByteArray());
  ds.Post();
  ds.Close();
  ds.Open();
  EXPECT_EQ(ds.FieldByName("FOTO").AsBytes(), bytes);
  EXPECT_EQ(ds.FieldByName("UKLAD").AsString(), "K") << "fixed-length text without its padding";
  ds.Next();
  EXPECT_TRUE(ds.FieldByName("FOTO").AsBytes().isEmpty());

  // Text blobs come back as text.
  Exec("create table NOTES (ID integer, BODY blob sub_type 1)");
  c.tr.CommitRetaining();
  Query q(&c.tr);
  q.SetSQL("insert into NOTES (ID, BODY) values (:id, :body)");
  q.ParamByName("id").SetInteger(1);
  // 18 characters × 5000 gives 90000 characters, many of them non-ASCII. They must come back
  // unchanged from a text blob.
  q.ParamByName("body").SetString(QString("Zażółć gęślą jaźń\n").repeated(5000));
  q.ExecSQL();
  Query r(&c.tr);
  r.SetSQL("select BODY from NOTES");
  r.Open();
  EXPECT_EQ(r.FieldByName("BODY").Kind(), platform::FieldKind::Text);
  EXPECT_EQ(r.FieldByName("BODY").AsString(), QString("Zażółć gęślą jaźń\n").repeated(5000));
}

// CENA keeps four decimals, so 12.34567 is already 12.3457 when read back before Post. The integer
// ILSTRON accepts "20" but refuses "abc" with DbError.
TEST_F(FbDataSet, TextAndNumbersKeepTheirValuesAndLimits) {
  DataSet ds(&c.tr);
  ds.SetSelectSQL("select * from CENNIK");
  ds.Open();
  ds.Append();
  ds.FieldByName("ALBUMID").SetInteger(1);
  ds.FieldByName("ILSTRON").SetString("20");
  ds.FieldByName("CENA").SetFloat(12.34567);
  EXPECT_DOUBLE_EQ(ds.FieldByName("CENA").AsFloat(), 12.3457) << "the column keeps four decimals";
  EXPECT_THROW(ds.FieldByName("ILSTRON").SetString("abc"), DbError);
  ds.Post();
  ds.Close();
  ds.Open();
  EXPECT_EQ(ds.FieldByName("ILSTRON").AsInteger(), 20);
  EXPECT_DOUBLE_EQ(ds.FieldByName("CENA").AsFloat(), 12.3457);

  // Text columns hold their declared number of characters, multi-byte or not.
  DataSet k(&c.tr);
  k.SetSelectSQL("select * from KATEGORIE");
  k.Open();
  k.Append();
  // All 32 characters fit even though each is non-ASCII, so the limit counts characters.
  k.FieldByName("NAZWA").SetString(QString(32, QChar(0x0141)));  // 32 x "Ł"
  k.Post();
  k.Append();
  k.FieldByName("NAZWA").SetString(QString(33, 'a'));
  // 33 characters exceed the 32 allowed. Post throws, and the row stays in Insert so it can be
  // corrected or cancelled.
  EXPECT_THROW(k.Post(), DbError);
  EXPECT_EQ(k.State(), DataSetState::Insert) << "a refused post keeps the row being edited";
  k.Cancel();
  k.Close();
  k.Open();
  EXPECT_EQ(k.FieldByName("NAZWA").AsString(), QString(32, QChar(0x0141)));
}

// Server errors arrive as DbError with the server's text, SQL code and GDS code: -625 when the
// required TYPCENY is missing, and -204 for an unknown table.
TEST_F(FbDataSet, ErrorsCarryFirebirdsTextAndCodes) {
  DataSet ds(&c.tr);
  ds.SetSelectSQL("select * from ALBUMOPCJE1");
  ds.Open();
  ds.Append();
  ds.FieldByName("NAZWA").SetString("no price basis");
  try {
    ds.Post();
    FAIL() << "a missing required column must be refused";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.Message().contains("TYPCENY")) << e.Message().toStdString();
    EXPECT_EQ(e.SqlCode(), -625);
    EXPECT_EQ(e.GdsCode(), 335544347L);  // isc_not_valid
  }
  // The refused Post keeps the value that was entered.
  EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "no price basis");

  Query bad(&c.tr);
  bad.SetSQL("select * from NO_SUCH_TABLE");
  try {
    bad.Open();
    FAIL();
  } catch (const DbError& e) {
    EXPECT_TRUE(e.Message().contains("NO_SUCH_TABLE")) << e.Message().toStdString();
    EXPECT_EQ(e.SqlCode(), -204);
  }
}

// The same named parameters work in an insert-select. RowsAffected counts the 2 copied rows, and
// each copy gets an ID though none was listed.
TEST_F(FbDataSet, QueriesTakeNamedParametersAndNameDuplicateColumns) {
  Exec("insert into CENNIK (ALBUMID, ILSTRON, CENA) values (1, 10, 5.5)");
  Exec("insert into CENNIK (ALBUMID, ILSTRON, CENA) values (1, 20, 7.25)");
  Query q(&c.tr);
  q.SetSQL(QStringList{"insert into CENNIK (ALBUMID, ILSTRON, CENA)",
                       "select :AID2, ILSTRON, CENA from CENNIK where ALBUMID = :AID1"});
  q.ParamByName("AID1").SetInteger(1);
  q.ParamByName("AID2").SetInteger(2);
  q.ExecSQL();
  EXPECT_EQ(q.RowsAffected(), 2);
  EXPECT_EQ(Count("CENNIK", "ALBUMID = 2 and ID is not null"), 2);

  Exec("insert into ALBUMOPCJE1 (ID, ALBUMID, NAZWA, TYPCENY) values (10, 1, 'Okładka', 'A')");
  Exec("insert into ALBUMOPCJE2 (ID, ALBUMOPCJA1ID, TEKST, CENA) values (20, 10, 'skóra', 3)");
  Query j(&c.tr);
  j.SetSQL(QStringList{"select *", "from", "  ALBUMOPCJE1 O1,", "  ALBUMOPCJE2 O2", "where", "  O1.ALBUMID = :AID1",
                       "  and", "  O2.ALBUMOPCJA1ID = O1.ID"});
  j.ParamByName("AID1").SetInteger(1);
  j.Open();
  // The join returns two columns named ID. The second is renamed ID1, which holds option 20.
  EXPECT_EQ(j.FieldNames(), (QStringList{"ID", "ALBUMID", "NAZWA", "TYPCENY", "ID1", "ALBUMOPCJA1ID", "TEKST", "CENA"}));
  EXPECT_EQ(j.FieldByName("ID1").AsInteger(), 20);
  EXPECT_EQ(j.FieldByName("NAZWA").AsString(), "Okładka");
}

// Delete triggers cascade down the tree. An ALBUMOPCJE1 row takes its ALBUMOPCJE2 rows with it. An
// album takes its CENNIK and option rows. A category takes its albums and everything under them.
TEST_F(FbDataSet, AfterDeleteTriggersRemoveWhatBelongsToTheRow) {
  Exec("insert into KATEGORIE (ID, KOLEJ, NAZWA) values (1, 1, 'c1')");
  Exec("insert into KATEGORIE (ID, KOLEJ, NAZWA) values (2, 2, 'c2')");
  for (int album : {10, 11, 12}) {
    // Album 12 goes to category 2, and albums 10 and 11 go to category 1. Deleting 12 therefore
    // leaves 2 albums, and deleting category 1 then empties every child table.
    Exec(QString("insert into ALBUMY (ID, KATEGORIAID, KOLEJ) values (%1, %2, 1)").arg(album).arg(album == 12 ? 2 : 1));
    Exec(QString("insert into CENNIK (ALBUMID, ILSTRON, CENA) values (%1, 10, 1)").arg(album));
    Exec(QString("insert into ALBUMOPCJE1 (ID, ALBUMID, NAZWA, TYPCENY) values (%1, %1, 'o', 'A')").arg(album));
    Exec(QString("insert into ALBUMOPCJE2 (ALBUMOPCJA1ID, TEKST, CENA) values (%1, 'v', 1)").arg(album));
  }
  Exec("insert into ALBUMOPCJE1 (ID, ALBUMID, NAZWA, TYPCENY) values (99, 12, 'o2', 'A')");
  Exec("insert into ALBUMOPCJE2 (ALBUMOPCJA1ID, TEKST, CENA) values (99, 'v2', 1)");

  Exec("delete from ALBUMOPCJE1 where ID = 99");
  EXPECT_EQ(Count("ALBUMOPCJE2", "ALBUMOPCJA1ID = 99"), 0);
  EXPECT_EQ(Count("ALBUMOPCJE2", "ALBUMOPCJA1ID = 12"), 1);

  Exec("delete from ALBUMY where ID = 12");
  EXPECT_EQ(Count("CENNIK", "ALBUMID = 12"), 0);
  EXPECT_EQ(Count("ALBUMOPCJE1", "ALBUMID = 12"), 0);
  EXPECT_EQ(Count("ALBUMOPCJE2", "ALBUMOPCJA1ID = 12"), 0);
  EXPECT_EQ(Count("ALBUMY"), 2);

  Exec("delete from KATEGORIE where ID = 1");
  EXPECT_EQ(Count("ALBUMY"), 0);
  EXPECT_EQ(Count("CENNIK"), 0);
  EXPECT_EQ(Count("ALBUMOPCJE1"), 0);
  EXPECT_EQ(Count("ALBUMOPCJE2"), 0);
  EXPECT_EQ(Count("KATEGORIE"), 1);
}

// The given update and refresh statements replace the built ones. The update appends "!" and finds
// the row by :OLD_ID, so the refresh reads "b!". Clear sends VMIN as null.
TEST_F(FbDataSet, GivenStatementsReplaceTheMadeOnes) {
  Exec("insert into DANEKLIENTA (ID, KOLEJ, NAZWA, VMIN) values (1, 1, 'a', 5)");
  DataSet ds(&c.tr);
  ds.SetSelectSQL(QStringList{"select *", "from DANEKLIENTA", "order by KOLEJ"});
  ds.SetModifySQL("update DANEKLIENTA set NAZWA = :NAZWA || '!', VMIN = :VMIN where ID = :OLD_ID");
  ds.SetRefreshSQL("select ID, NAZWA from DANEKLIENTA where ID = :ID");
  ds.Open();
  ds.Edit();
  ds.FieldByName("NAZWA").SetString("b");
  ds.FieldByName("VMIN").Clear();
  ds.Post();
  ds.Refresh();
  EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "b!");
  EXPECT_EQ(Count("DANEKLIENTA", "VMIN is null"), 1);
}

}  // namespace
