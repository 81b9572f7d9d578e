-- The default server rows named velna-sim's fixed loopback address, so a workstation whose
-- central system listens elsewhere reached nothing until someone edited the table by hand.
-- They now name "(VELNA)": the address of the setting "VELNA" of each workstation. Rows an
-- office changed, and downloaded rows, are left as they are.
UPDATE SRV SET srvhost = '(VELNA)', port = ''
WHERE service = 'default' AND srvhost = '127.0.0.1:47800' AND port = '47800'
  AND MAINHOST IN ('NODO1', 'NODO2', 'NODO3');
