-- Pages of the fiscal-key sign-in for a new database, one row per card type. They point at the
-- authentication site of the central system, at the same address as the default SRV rows, and
-- serve until the table is replaced.
INSERT INTO URLZEL (curltiptrj, curlpagini, curlpagfin) VALUES ('T', 'http://127.0.0.1:47800/clavefiscal/T/login', '/clavefiscal/fin');
INSERT INTO URLZEL (curltiptrj, curlpagini, curlpagfin) VALUES ('E', 'http://127.0.0.1:47800/clavefiscal/E/login', '/clavefiscal/fin');
