-- Columns that an officialized declaration brings down with its header and its packages:
-- the header's two payment indicators and, per package line, what has been fulfilled.
ALTER TABLE DDT ADD COLUMN CDDTECO {TEXT(10)};
ALTER TABLE DDT ADD COLUMN CDDTPAGORE {TEXT(10)};
ALTER TABLE BUL ADD COLUMN QBULCANCUM {DECIMAL(18,3)};
ALTER TABLE BUL ADD COLUMN QBULPESCUM {DECIMAL(18,3)};
ALTER TABLE BUL ADD COLUMN DBULFECCUM {DATETIME};
