-- Relations of the concepts of a model run with those held before it ("Parametrizaciones
-- segunda corrida", a reference table of the central system). KSCATOC1 and KSCATOC2 are the
-- concept types before and in the model run ("-" no concept, "+" any type); KSCADIF the tax
-- type given to the derived concept; KSCAREL the ordinal of the relation (PTR TYPREL);
-- KSCAHAL a yes/no code asking for a liquidation by hand, with the mark KSCAMARCA.
CREATE TABLE KSCA (
    KSCAMOD {TEXT(4)} NOT NULL,
    KSCATOC1 {TEXT(3)} NOT NULL,
    KSCATOC2 {TEXT(3)} NOT NULL,
    KSCAREL {TEXT(5)} NOT NULL,
    KSCADIF {TEXT(3)},
    KSCAHAL {TEXT(1)},
    KSCAMARCA {TEXT(10)},
    KSCADEBEFF {DATETIME} NOT NULL,
    KSCAFINEFF {DATETIME} NOT NULL,
    PRIMARY KEY (KSCAMOD, KSCATOC1, KSCATOC2, KSCAREL, KSCADEBEFF)
);
