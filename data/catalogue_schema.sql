-- Tables of the anchor catalogue as the program reads them. The program relies only on table
-- and column names; declared types are SQLite affinities. Hyphenated column names belong to the
-- ACI 318 tables and are always written in double quotes.

-- Programmes, product ranges, countries, languages and unit systems
CREATE TABLE Programm (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Standard_Produktpalette_ID INTEGER);
CREATE TABLE Produktpalette (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, ResID INTEGER);
CREATE TABLE Programm_Produktpalette (Programm_ID INTEGER NOT NULL, Produktpalette_ID INTEGER NOT NULL);
CREATE TABLE Land_Produktpalette (Produktpalette_ID INTEGER NOT NULL, Land_ID INTEGER NOT NULL);
CREATE TABLE Einheit (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT);
CREATE TABLE Land (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Name2 TEXT, ISONumber INTEGER,
  ISO2Code TEXT, ISO3Code TEXT, Flagge16 BLOB, Flagge32 BLOB);
CREATE TABLE Land_Programm (Land_ID INTEGER NOT NULL, Programm_ID INTEGER NOT NULL, Einheit_ID INTEGER);
CREATE TABLE Sprachfamilie (ID INTEGER PRIMARY KEY, ISO2Code TEXT, ISO3Code TEXT, Name TEXT);
CREATE TABLE Land_Sprachfamilie (ID INTEGER PRIMARY KEY, lcid INTEGER, Sprachfamilie_ID INTEGER,
  Land_ID INTEGER, Name TEXT, Name2 TEXT, ANSICodepage INTEGER, OEMCodepage INTEGER, Subtyp TEXT);
CREATE TABLE Land_StandardSprachfamilie (Sprachfamilie_ID INTEGER NOT NULL, Land_ID INTEGER NOT NULL);
CREATE TABLE SprachDLL (ID INTEGER PRIMARY KEY, Filename TEXT NOT NULL);
CREATE TABLE Land_Sprachfamilie_SprachDLL (Land_Sprachfamilie_ID INTEGER NOT NULL, SprachDLL_ID INTEGER NOT NULL);
CREATE TABLE Programm_SprachDLL (Programm_ID INTEGER NOT NULL, SprachDLL_ID INTEGER NOT NULL);

-- Documents, pictures and steel sections
CREATE TABLE DokumentTyp (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT);
CREATE TABLE DokumentNummer (ID INTEGER PRIMARY KEY, Name TEXT, Typ_ID INTEGER, Standard_Land_Sprachfamilie_ID INTEGER,
  GueltigBis TEXT, GueltigVon TEXT, MoertelFamilie_ID INTEGER);
CREATE TABLE Dokument (ID INTEGER PRIMARY KEY, Name TEXT, Pfad TEXT, DokumentNummer_ID INTEGER,
  Land_Sprachfamilie_ID INTEGER, Version TEXT);
CREATE TABLE DokumentNummer_Gruppe (Gruppe_ID INTEGER NOT NULL, DokumentNummer_ID INTEGER NOT NULL);
CREATE TABLE BildTyp (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT);
CREATE TABLE Bild (ID INTEGER PRIMARY KEY, Name TEXT, Data BLOB, Data_Klein BLOB, BildTyp_ID INTEGER, Material_ID INTEGER);
CREATE TABLE Profiltyp (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT NOT NULL);
CREATE TABLE Profil (ID INTEGER PRIMARY KEY, Profiltyp_ID INTEGER, Name TEXT, Hoehe REAL, Breite REAL, Dicke REAL,
  A REAL, Wy REAL, Wz REAL, Iy REAL, Iz REAL, ey REAL);

-- Value (enumeration) tables
CREATE TABLE Material (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT NOT NULL);
CREATE TABLE Festigkeitsklasse (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT NOT NULL);
CREATE TABLE Krafteinleitung (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT NOT NULL);
CREATE TABLE Montageart (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT NOT NULL);
CREATE TABLE VerankerungsgrundMaterial (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT NOT NULL);
CREATE TABLE VerankerungsgrundTyp (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT NOT NULL);
CREATE TABLE MaterialType (MaterialTypeID INTEGER PRIMARY KEY, MaterialTypeValue INTEGER NOT NULL, MaterialTypeName TEXT NOT NULL);
CREATE TABLE StrengthClass (StrengthClassID INTEGER PRIMARY KEY, StrengthClassValue INTEGER NOT NULL, StrengthClassName TEXT NOT NULL);
CREATE TABLE WasherUsageType (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT);
CREATE TABLE DuebelKopfformTyp (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT);
CREATE TABLE Zubehoertyp (ZubehoerTypID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT NOT NULL, Groesse REAL);
CREATE TABLE MoertelArtikelTyp (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT NOT NULL);
CREATE TABLE Bohrverfahren (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT);
CREATE TABLE Reinigungstyp (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT);
CREATE TABLE Feuerwiderstand (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT);
CREATE TABLE Nutzungsdauer (ID INTEGER PRIMARY KEY, Value INTEGER NOT NULL, Name TEXT);

-- Families, groups, head forms, mortar and screw families
CREATE TABLE Familie (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, IsVerbund INTEGER, IsInnengewinde INTEGER,
  Krafteinleitung_ID INTEGER, DisplayName TEXT, Bild_ID INTEGER);
CREATE TABLE Familie_Bild (Bild_ID INTEGER NOT NULL, Familie_ID INTEGER NOT NULL);
CREATE TABLE Familie_Produktpalette (Familie_ID INTEGER NOT NULL, Produktpalette_ID INTEGER NOT NULL,
  Sortorder INTEGER, UseForAutoCalculation INTEGER);
CREATE TABLE Artikel_Familie (Artikel_ID INTEGER NOT NULL, Familie_ID INTEGER NOT NULL);
CREATE TABLE Gruppe (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, IsSupervisor INTEGER, DisplayName TEXT,
  Familie_ID INTEGER NOT NULL, Bild_ID INTEGER);
CREATE TABLE Gruppe_Bild (Bild_ID INTEGER NOT NULL, Gruppe_ID INTEGER NOT NULL);
CREATE TABLE MoertelFamilie (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, IsSupervisor INTEGER, DisplayName TEXT,
  FireDBName TEXT, Bild_ID INTEGER);
CREATE TABLE MoertelFamilie_Bild (Bild_ID INTEGER NOT NULL, MoertelFamilie_ID INTEGER NOT NULL);
CREATE TABLE MoertelFamilie_Produktpalette (MoertelFamilie_ID INTEGER NOT NULL, Produktpalette_ID INTEGER NOT NULL,
  SortOrder INTEGER, UseForAutoCalculation INTEGER);
CREATE TABLE Artikel_Moertelfamilie (Artikel_ID INTEGER NOT NULL, Moertelfamilie_ID INTEGER NOT NULL);
CREATE TABLE SchraubenFamilie (ID INTEGER PRIMARY KEY, StandardBezeichnung TEXT, Bild BLOB, Norm TEXT);
CREATE TABLE SchraubenFamilie_Bild (Bild_ID INTEGER NOT NULL, SchraubenFamilie_ID INTEGER NOT NULL);
CREATE TABLE Duebel_Schraubenfamilie (Duebel_ID INTEGER NOT NULL, Schraubenfamilie_ID INTEGER NOT NULL);
CREATE TABLE DuebelKopfform (ID INTEGER PRIMARY KEY, StandardBezeichnung TEXT, Bild BLOB, Bild2 BLOB,
  "DuebelKopfform-IsUnterlegscheibeErlaubt" INTEGER, WasherUsageType_ID INTEGER, DuebelKopfformTyp_ID INTEGER,
  IsStandard INTEGER);
CREATE TABLE DuebelKopfform_Produktpalette (DuebelKopfform_ID INTEGER NOT NULL, Produktpalette_ID INTEGER NOT NULL,
  SortOrder INTEGER);
CREATE TABLE DuebelKopfform_Bild (Bild_ID INTEGER NOT NULL, DuebelKopfform_ID INTEGER NOT NULL);
CREATE TABLE Duebel_DuebelKopfform (Duebel_ID INTEGER NOT NULL, DuebelKopfform_ID INTEGER NOT NULL);

-- Articles and anchor rods (articles are referred to by Artikel.ArtikelID)
CREATE TABLE Artikel (ArtikelID INTEGER PRIMARY KEY, ArtikelTyp_ID INTEGER NOT NULL, Artikelnummer TEXT, Name TEXT,
  VE INTEGER, ResID INTEGER, Gewicht REAL, ResName TEXT);
CREATE TABLE Artikel_Produktpalette (Artikel_ID INTEGER NOT NULL, Produktpalette_ID INTEGER NOT NULL);
CREATE TABLE DuebelArtikel (DuebelArtikelID INTEGER PRIMARY KEY, Artikel_ID INTEGER, tfix REAL, tfix_min REAL,
  l REAL, MSU REAL, AnforderungErfuelltAb REAL, l_th REAL, l_sdmin REAL, DurchmesserUScheibe REAL,
  HoeheUScheibe REAL, dh REAL, DuebelKopfform_ID INTEGER);
CREATE TABLE ZubehoerArtikel (ZubehoerArtikelID INTEGER PRIMARY KEY, Artikel_ID INTEGER, Zubehoertyp_ID INTEGER,
  DurchmesserMin REAL, DurchmesserMax REAL, DurchmesserPrefix TEXT, ScheibenDicke REAL, Bild_ID INTEGER);
CREATE TABLE ZubehoerArtikel_Bild (Bild_ID INTEGER NOT NULL, ZubehoerArtikel_ID INTEGER NOT NULL);
CREATE TABLE Artikel_Montageart (Artikel_ID INTEGER NOT NULL, Montageart_ID INTEGER NOT NULL);
CREATE TABLE ZubehoerArtikel_ZubehoerArtikel (ZubehoerArtikelFrom_ID INTEGER NOT NULL, ZubehoerArtikelTo_ID INTEGER NOT NULL);
CREATE TABLE DuebelArtikel_ZubehoerArtikel (ZubehoerArtikel_ID INTEGER NOT NULL, DuebelArtikel_ID INTEGER NOT NULL);
CREATE TABLE Artikel_Duebel (Artikel_ID INTEGER NOT NULL, Duebel_ID INTEGER NOT NULL);
CREATE TABLE MoertelArtikel (MoertelArtikelID INTEGER PRIMARY KEY, Artikel_ID INTEGER, Durchmesser REAL,
  DurchmesserPrefix TEXT, Volumen REAL, hef REAL, Moertelfamilie_ID INTEGER, MoertelArtikelTyp_ID INTEGER);
CREATE TABLE SchraubenArtikel (SchraubenArtikelID INTEGER PRIMARY KEY, Artikel_ID INTEGER, Durchmesser REAL,
  DurchmesserPrefix TEXT, Material_ID INTEGER, Schraubenfamilie_ID INTEGER, tfix REAL, Tinst REAL);
CREATE TABLE AnschlussgewindeDurchmesser (ID INTEGER PRIMARY KEY, DuebelArtikelID INTEGER NOT NULL, Durchmesser TEXT);
CREATE TABLE AnkerstangeDurchmesser (ID INTEGER PRIMARY KEY, Ankerstange_ID INTEGER NOT NULL, Durchmesser TEXT,
  Kerndurchmesser REAL, Spannungsquerschnitt REAL, NRk_s REAL, VRk_s REAL, MRk_s REAL, Flankendurchmesser REAL,
  d_nom REAL);
CREATE TABLE Artikel_AnkerstangeDurchmesser (Artikel_ID INTEGER NOT NULL, AnkerstangeDurchmesser_ID INTEGER NOT NULL);
CREATE TABLE Ankerstange (ID INTEGER PRIMARY KEY, Bezeichnung TEXT, DuebelGruppe_ID INTEGER, Material_ID INTEGER NOT NULL,
  Festigkeitsklasse_ID INTEGER NOT NULL);
CREATE TABLE Ankerstange_Produktpalette (Ankerstange_ID INTEGER NOT NULL, Produktpalette_ID INTEGER NOT NULL);
CREATE TABLE Ankerstange_Bild (Bild_ID INTEGER NOT NULL, Ankerstange_ID INTEGER NOT NULL);
CREATE TABLE Duebel_Ankerstange (Duebel_ID INTEGER NOT NULL, Ankerstange_ID INTEGER NOT NULL);

-- Base materials, strengths, drilling and cleaning
CREATE TABLE BaseMaterial (ID INTEGER PRIMARY KEY, Name TEXT, ResID INTEGER, Standard TEXT, MaterialType_ID INTEGER NOT NULL,
  BrickLength REAL, BrickWidth REAL, BrickHeight REAL, IsBrickSizeMinimum INTEGER, IsStrengthAndDensityMinimum INTEGER,
  IsOnlyStretcherBond INTEGER, VerankerungsgrundMaterial_ID INTEGER NOT NULL, VerankerungsgrundTyp_ID INTEGER NOT NULL,
  StandardStossfugenBreite REAL);
CREATE TABLE BaseMaterial_Picture (BaseMaterial_ID INTEGER NOT NULL, Picture_ID INTEGER NOT NULL);
CREATE TABLE BaseMaterial_Strength (ID INTEGER PRIMARY KEY, BaseMaterial_ID INTEGER NOT NULL, StrengthClass_ID INTEGER NOT NULL,
  Density REAL);
CREATE TABLE Duebel_BaseMaterial_Strength (Duebel_ID INTEGER NOT NULL, BaseMaterial_Strength_ID INTEGER NOT NULL,
  PsiValue REAL, kb REAL, kb_seis REAL, kb_100Y REAL, kb_seis_100Y REAL);
CREATE TABLE Duebel_Bohrverfahren (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL, Bohrverfahren_ID INTEGER NOT NULL);
CREATE TABLE Duebel_Bohrverfahren_Reinigung (ID INTEGER PRIMARY KEY, Duebel_Bohrverfahren_ID INTEGER NOT NULL,
  Reinigungstyp_ID INTEGER NOT NULL, Gamma_instN REAL, Gamma_Mc REAL, Gamma_Mp REAL, Gamma_Msp REAL,
  Gamma_instNWaterfilled REAL, Gamma_McWaterfilled REAL, Gamma_MpWaterfilled REAL, Gamma_MspWaterfilled REAL);

-- Anchors, common to every design code; the European columns of Duebel are kept for the European readers
CREATE TABLE Duebel (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, IsSupervisorOnly INTEGER, Visible INTEGER,
  Material_ID INTEGER NOT NULL, Festigkeitsklasse_ID INTEGER NOT NULL, MoerteFamilie_ID INTEGER,
  IsWassergefuelltesBohrloch INTEGER, IsDemontierbar INTEGER,
  Reinigungstyp_ID INTEGER, Nutzungsdauer_ID INTEGER, BaseMaterial_ID INTEGER, Durchmesser TEXT,
  Kerndurchmesser REAL, Tinst REAL, Bohrernenndurchmesser REAL, Spannungsquerschnitt REAL, hef REAL, df REAL,
  df_durchsteck REAL, IsMehrfachbefestigung INTEGER, IsAbstandsMontage INTEGER, IsKlemmung INTEGER, IsSeismic INTEGER,
  IsDynamic INTEGER, hnom REAL, le REAL, Tmax REAL, df_durchsteck_min REAL, df_vorsteck_min REAL);
CREATE TABLE Duebel_Gruppe (Duebel_ID INTEGER NOT NULL, Gruppe_ID INTEGER NOT NULL);
CREATE TABLE Duebel_Programm (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL, Programm_ID INTEGER NOT NULL);
CREATE TABLE Duebel_Montageart (Duebel_ID INTEGER NOT NULL, Montageart_ID INTEGER NOT NULL);
CREATE TABLE DuebelGuid (Duebel_ID INTEGER NOT NULL, "DuebelGuid-GUID" TEXT NOT NULL);

-- ACI 318 anchor data
CREATE TABLE ACIAnchorCategory (ACIAnchorCategoryID INTEGER PRIMARY KEY, ACIAnchorCategoryValue INTEGER NOT NULL,
  ACIAnchorCategoryName TEXT NOT NULL);
CREATE TABLE AnchorDiameterType (AnchorDiameterTypeID INTEGER PRIMARY KEY, AnchorDiameterTypeValue INTEGER NOT NULL,
  AnchorDiameterTypeName TEXT NOT NULL);
CREATE TABLE SteelDuctility (SteelDuctilityID INTEGER PRIMARY KEY, SteelDuctilityValue INTEGER NOT NULL,
  SteelDuctilityName TEXT NOT NULL);
CREATE TABLE ACIInstallationType (InstallationTypeID INTEGER PRIMARY KEY, InstallationTypeValue INTEGER NOT NULL,
  InstallationTypeName TEXT NOT NULL);
CREATE TABLE UnitSystem (UnitSystemID INTEGER PRIMARY KEY, UnitSystemValue INTEGER NOT NULL, UnitSystemName TEXT NOT NULL);
CREATE TABLE ACISeismicCategory (ACISeismicCategoryID INTEGER PRIMARY KEY, ACISeismicCategoryValue INTEGER NOT NULL,
  ACISeismicCategoryName TEXT NOT NULL);
CREATE TABLE DuebelACI318 (Duebel_ID INTEGER PRIMARY KEY,
  "DuebelACI318-ACIAnchorCategory_ACIAnchorCategoryID" INTEGER NOT NULL,
  "DuebelACI318-AnchorDiameterType_AnchorDiameterTypeID" INTEGER NOT NULL,
  "DuebelACI318-SteelDuctility_SteelDuctilityID" INTEGER NOT NULL,
  "DuebelACI318-Hint" TEXT, "DuebelACI318-DrillBitName" TEXT,
  "DuebelACI318-AllowedInUncrackedConcrete" INTEGER, "DuebelACI318-AllowedInCrackedConcrete" INTEGER,
  "DuebelACI318-AllowedInSandLightweightConcrete" INTEGER, "DuebelACI318-lambda" REAL);
CREATE TABLE DuebelACI318Adhesive (Duebel_ID INTEGER PRIMARY KEY,
  "DuebelACI318Adhesive-alpha_N_seis" REAL, "DuebelACI318Adhesive-alpha_V_seis" REAL,
  "DuebelACI318Adhesive-Lambda_a_b" REAL, "DuebelACI318Adhesive-n_cr" REAL, "DuebelACI318Adhesive-n_uncr" REAL,
  "DuebelACI318Adhesive-Phi_dry_ci" REAL, "DuebelACI318Adhesive-kappa_dry_ci" REAL,
  "DuebelACI318Adhesive-Phi_sat_ci" REAL, "DuebelACI318Adhesive-kappa_sat_ci" REAL,
  "DuebelACI318Adhesive-Phi_wf_ci" REAL, "DuebelACI318Adhesive-kappa_wf_ci" REAL,
  "DuebelACI318Adhesive-Phi_sub_ci" REAL, "DuebelACI318Adhesive-kappa_sub_ci" REAL,
  "DuebelACI318Adhesive-Phi_dry_pi" REAL, "DuebelACI318Adhesive-kappa_dry_pi" REAL,
  "DuebelACI318Adhesive-Phi_sat_pi" REAL, "DuebelACI318Adhesive-kappa_sat_pi" REAL,
  "DuebelACI318Adhesive-Phi_wf_pi" REAL, "DuebelACI318Adhesive-kappa_wf_pi" REAL,
  "DuebelACI318Adhesive-Phi_sub_pi" REAL, "DuebelACI318Adhesive-kappa_sub_pi" REAL);
CREATE TABLE DuebelACI318Mechanical (Duebel_ID INTEGER PRIMARY KEY,
  "DuebelACI318Mechanical-InstallationType_ID" INTEGER NOT NULL,
  "DuebelACI318Mechanical-PullOutUsesConcreteFactor" INTEGER, "DuebelACI318Mechanical-AllowedOverhead" INTEGER,
  "DuebelACI318Mechanical-AllowedInWall" INTEGER, "DuebelACI318Mechanical-n_cr" REAL,
  "DuebelACI318Mechanical-n_uncr" REAL);
CREATE TABLE DuebelACI318_ACISeismicCategory (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL,
  "DuebelACI318_ACISeismicCategory-ACISeismicCategory_ACISeismicCategoryID" INTEGER NOT NULL);
CREATE TABLE DuebelA23_3_14_ACISeismicCategory (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL,
  "DuebelA23_3_14_ACISeismicCategory-ACISeismicCategory_ACISeismicCategoryID" INTEGER NOT NULL);
CREATE TABLE BaseAnchorData (BaseAnchorDataID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL,
  "BaseAnchorData-UnitSystem_UnitSystemID" INTEGER NOT NULL,
  "BaseAnchorData-d" REAL, "BaseAnchorData-d_bit" REAL, "BaseAnchorData-N_sa" REAL, "BaseAnchorData-k_uncr" REAL,
  "BaseAnchorData-k_cr" REAL, "BaseAnchorData-V_sa" REAL, "BaseAnchorData-f_c_min" REAL, "BaseAnchorData-f_c_max" REAL,
  "BaseAnchorData-Kerndurchmesser" REAL, "BaseAnchorData-dfVorsteck" REAL, "BaseAnchorData-dfDurchsteck" REAL,
  "BaseAnchorData-c_min_text" TEXT, "BaseAnchorData-s_min_text" TEXT, "BaseAnchorData-h_min" TEXT,
  "BaseAnchorData-k_cp" TEXT, "BaseAnchorData-f_y" REAL, "BaseAnchorData-f_ut" REAL,
  "BaseAnchorData-c_min2_text" TEXT, "BaseAnchorData-s_min2_text" TEXT, "BaseAnchorData-DiameterName" TEXT);
CREATE TABLE AdhesiveAnchorData (AdhesiveAnchorDataID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL,
  "AdhesiveAnchorData-UnitSystem_UnitSystemID" INTEGER NOT NULL,
  "AdhesiveAnchorData-h_ef_min" REAL, "AdhesiveAnchorData-h_ef_max" REAL);
CREATE TABLE MechanicalAnchorData (MechanicalAnchorDataID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL,
  "MechanicalAnchorData-UnitSystem_UnitSystemID" INTEGER NOT NULL,
  "MechanicalAnchorData-h_0" REAL, "MechanicalAnchorData-T_inst" REAL, "MechanicalAnchorData-h_ef" REAL,
  "MechanicalAnchorData-h_ef_inst" REAL, "MechanicalAnchorData-h_nom" REAL, "MechanicalAnchorData-c_cr" REAL,
  "MechanicalAnchorData-N_p_uncr" REAL, "MechanicalAnchorData-N_p_cr" REAL, "MechanicalAnchorData-N_eq" REAL,
  "MechanicalAnchorData-V_eq" REAL,
  "MechanicalAnchorData-fConcreteFactor_2500" TEXT, "MechanicalAnchorData-fConcreteFactor_3000" TEXT,
  "MechanicalAnchorData-fConcreteFactor_3500" TEXT, "MechanicalAnchorData-fConcreteFactor_4000" TEXT,
  "MechanicalAnchorData-fConcreteFactor_4500" TEXT, "MechanicalAnchorData-fConcreteFactor_5000" TEXT,
  "MechanicalAnchorData-fConcreteFactor_5500" TEXT, "MechanicalAnchorData-fConcreteFactor_6000" TEXT,
  "MechanicalAnchorData-fConcreteFactor_6500" TEXT, "MechanicalAnchorData-fConcreteFactor_7000" TEXT,
  "MechanicalAnchorData-fConcreteFactor_7500" TEXT, "MechanicalAnchorData-fConcreteFactor_8000" TEXT,
  "MechanicalAnchorData-fConcreteFactor_8500" TEXT);
CREATE TABLE CustomTemperaturBereichAci318 (CustomTemperaturbereichACI318ID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL,
  "CustomTemperaturbereichACI318-AllowedOverhead" INTEGER, "CustomTemperaturbereichACI318-AllowedInWall" INTEGER,
  "CustomTemperaturbereichACI318-ContInspReqForOverheadInstall" INTEGER,
  "CustomTemperaturbereichACI318-ContInspReqForInWallInstall" INTEGER, "CustomTemperaturbereichACI318-Ksust" REAL);
CREATE TABLE TemperaturBereichAci318 (TemperaturbereichACI318ID INTEGER PRIMARY KEY,
  "TemperaturbereichACI318-UnitSystem_UnitSystemID" INTEGER NOT NULL,
  "TemperaturbereichACI318-CustomTemperaturbereichACI318_CustomTemperaturbereichACI318ID" INTEGER NOT NULL,
  "TemperaturbereichACI318-MaxShortTermTemp" REAL, "TemperaturbereichACI318-MaxLongTermTemp" REAL,
  "TemperaturbereichACI318-TauRk_cr" REAL, "TemperaturbereichACI318-TauRk_cr_dry_ci" REAL,
  "TemperaturbereichACI318-TauRk_cr_sat_ci" REAL, "TemperaturbereichACI318-TauRk_cr_sat_pi" REAL,
  "TemperaturbereichACI318-TauRk_cr_sub_ci" REAL, "TemperaturbereichACI318-TauRk_cr_sub_pi" REAL,
  "TemperaturbereichACI318-TauRk_cr_wf_ci" REAL, "TemperaturbereichACI318-TauRk_cr_wf_pi" REAL,
  "TemperaturbereichACI318-TauRk_ucr" REAL, "TemperaturbereichACI318-TauRk_ucr_dry_ci" REAL,
  "TemperaturbereichACI318-TauRk_ucr_sat_ci" REAL, "TemperaturbereichACI318-TauRk_ucr_sat_pi" REAL,
  "TemperaturbereichACI318-TauRk_ucr_sub_ci" REAL, "TemperaturbereichACI318-TauRk_ucr_sub_pi" REAL,
  "TemperaturbereichACI318-TauRk_ucr_wf_ci" REAL, "TemperaturbereichACI318-TauRk_ucr_wf_pi" REAL);

-- European anchor data (read only by the European readers)
CREATE TABLE DuebelSimpleConcreteEC (Duebel_ID INTEGER NOT NULL, Mrks0 REAL, GammaMsqm REAL, scrn REAL, ccrn REAL,
  smin INTEGER, cmin INTEGER, sminRand INTEGER, cminRand INTEGER);
CREATE TABLE DuebelEx (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL, Nrks REAL, Vrks REAL, Mrks0 REAL, smin REAL,
  cmin REAL, GammaMs REAL, GammaMp REAL, GammaMc REAL, GammaMsq REAL, GammaMsqm REAL, Bohrlochtiefe REAL,
  AbminderungStahlversagenQuer INTEGER, ErhoehtesDfZulaessig INTEGER);
CREATE TABLE DuebelTR029 (Duebel_ID INTEGER NOT NULL, ccrsp TEXT, scrsp_h TEXT, mind TEXT, GammaMp_Wassergefuellt REAL,
  GammaMc_Wassergefuellt REAL, GammaMsp_Wassergefuellt REAL, GammaMcpq REAL, GammaMcq2 REAL, GammaMsp REAL, k REAL,
  Flankendurchmesser REAL, Gamma2_N_Trocken REAL, Gamma2_N_Wassergefuellt REAL, Gamma2_V REAL, hefmax INTEGER,
  smin_hefmax REAL, cmin_hefmax REAL, dnom REAL);
CREATE TABLE Brandbeanspruchung (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL,
  Nrksfi30 REAL, Nrksfi60 REAL, Nrksfi90 REAL, Nrksfi120 REAL, Nrkpfi30 REAL, Nrkpfi60 REAL, Nrkpfi90 REAL, Nrkpfi120 REAL,
  Nrkcfi30 REAL, Nrkcfi60 REAL, Nrkcfi90 REAL, Nrkcfi120 REAL, Vrksfi30 REAL, Vrksfi60 REAL, Vrksfi90 REAL, Vrksfi120 REAL,
  Mrks0fi30 REAL, Mrks0fi60 REAL, Mrks0fi90 REAL, Mrks0fi120 REAL, scrnfi REAL, ccrnfi REAL, cminfi INTEGER,
  sminfi REAL, K8_fi REAL);
CREATE TABLE Duebel_Feuerwiderstand (Duebel_ID INTEGER NOT NULL, Feuerwiderstand_ID INTEGER NOT NULL);
CREATE TABLE SeismikDuebel_Bohrverfahren (Duebel_ID INTEGER NOT NULL, Bohrverfahren_ID INTEGER NOT NULL);
CREATE TABLE CustomEUSeismik (CustomEUSeismikID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL,
  IsSeismicC1 INTEGER, IsSeismicC2 INTEGER, Nrks0Seis_C1 REAL, Nrks0Seis_C2 REAL, Vrks0Seis_C1 REAL, Vrks0Seis_C2 REAL,
  AlphaGap_Stahlversagen_Lochspiel REAL, AlphaGap_Stahlversagen_KeinLochspiel REAL,
  AlphaSeis_Stahlversagen_1 REAL, AlphaSeis_Stahlversagen_n REAL,
  AlphaGap_Betonausbruch_Lochspiel REAL, AlphaGap_Betonausbruch_KeinLochspiel REAL,
  AlphaSeis_Betonausbruch_1 REAL, AlphaSeis_Betonausbruch_n REAL,
  AlphaGap_Spalten_Lochspiel REAL, AlphaGap_Spalten_KeinLochspiel REAL, AlphaSeis_Spalten_1 REAL, AlphaSeis_Spalten_n REAL,
  AlphaGap_StahlversagenQ_Lochspiel REAL, AlphaGap_StahlversagenQ_KeinLochspiel REAL,
  AlphaSeis_StahlversagenQ_1 REAL, AlphaSeis_StahlversagenQ_n REAL,
  AlphaGap_Betonkantenbruch_Lochspiel REAL, AlphaGap_Betonkantenbruch_KeinLochspiel REAL,
  AlphaSeis_Betonkantenbruch_1 REAL, AlphaSeis_Betonkantenbruch_n REAL,
  AlphaGap_Pryout_Lochspiel REAL, AlphaGap_Pryout_KeinLochspiel REAL, AlphaSeis_Pryout_1 REAL, AlphaSeis_Pryout_n REAL);
CREATE TABLE SeismikTR029 (SeismikTR029ID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL, UseAlphaFactors INTEGER,
  AlphaNs_Seis_C1 REAL, AlphaNs_Seis_C2 REAL, AlphaNp_Seis_C1 REAL, AlphaNp_Seis_C2 REAL, AlphaVs_Seis_C1 REAL,
  AlphaVs_Seis_C2 REAL, AlphaGap_Kombiniert_Lochspiel REAL, AlphaGap_Kombiniert_KeinLochspiel REAL,
  AlphaSeis_Kombiniert_1 REAL, AlphaSeis_Kombiniert_n REAL);
CREATE TABLE TemperaturbereichTR029 (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL, KurzzeitTemperatur REAL,
  LangzeitTemperatur REAL, TauRk_Trocken REAL, TauRk_Wassergefuellt REAL, TauRk_UnterWasser REAL, Delta_N_0 REAL,
  Delta_N_unendlich REAL, Delta_V_0 REAL, Delta_V_unendlich REAL);
CREATE TABLE TemperaturbereichSeismikTR029 (TemperaturbereichSeismikTR029ID INTEGER PRIMARY KEY, Duebel_ID INTEGER NOT NULL,
  IsSeismicCx INTEGER, KurzzeitTemperatur REAL, LangzeitTemperatur REAL, TauRk_Trocken REAL, TauRk_Wassergefuellt REAL,
  Delta_N_seis REAL, Delta_V_seis REAL, Delta_N_seis_ULS REAL, Delta_V_seis_ULS REAL);
