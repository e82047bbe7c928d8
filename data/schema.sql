-- The card table. One row is one card; rows keep the order in which they were
-- stored (SQLite's rowid). The column names are fixed by stored data.
CREATE TABLE "Nimivakka" (
  "etunimi"      VARCHAR(20),
  "toinennnimi"  VARCHAR(20),
  "sukunimi"     VARCHAR(20),
  "syntymäpäivä" VARCHAR(20),
  "kotinumero"   VARCHAR(20),
  "työnumero"    VARCHAR(20),
  "kello1"       VARCHAR(5),
  "kello2"       VARCHAR(5),
  "matkapuhelin" VARCHAR(20),
  "hakulaite"    VARCHAR(20),
  "fax"          VARCHAR(20),
  "sähköposti"   VARCHAR(40),
  "sähköposti2"  VARCHAR(40),
  "kotiosoite"   VARCHAR(100),
  "työosoite"    VARCHAR(100)
);
